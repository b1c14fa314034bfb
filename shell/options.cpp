/*
 * Reads the command line into an options record and prints the help and version texts. One table
 * of long options serves every program, and a filter on the program's identity decides which of
 * them it accepts. parseoptions walks the words once, gathering the size arguments at the front of
 * argv as it goes, then checks how the options combine and whether the given matrices fit. Only a
 * command line that passes all this gets the remarks on its size arguments. Errors end the parse
 * with the refused action, while the remarks leave the result as it is.
 */
#include <shell/options.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <shell/sizes.hpp>
#include <shell/usage.hpp>

#ifndef RATMAT_VERSION
#error "RATMAT_VERSION names the version"
#endif

namespace shell {

namespace {

// An optional value is given only as "--name=value", as getopt_long reads one.
enum class takes { nothing, value, optional };

enum class optionid { help, version, seed, matrix, scalar, handout, worksheet, count, steps };

// A long option, as getopt_long reads it: a word may name one by any prefix
// that no other option of the program shares; an exact name always wins.
struct longoption {
    const char* name;
    takes argument;
    optionid id;
    // Where only some programs take it: which, as a message names them.
    const char* only = nullptr;
};

// The options of the family; a program's own are those its identity takes
// (ownoption).
constexpr longoption family[] = {
    {"help", takes::nothing, optionid::help},
    {"version", takes::nothing, optionid::version},
    {"seed", takes::value, optionid::seed},
    {"matrix", takes::value, optionid::matrix},
    {"scalar", takes::value, optionid::scalar, "flpkz and flpkq"},
    {"handout", takes::optional, optionid::handout},
    {"worksheet", takes::optional, optionid::worksheet},
    {"count", takes::value, optionid::count},
    {"steps", takes::nothing, optionid::steps, "flprcpz, flprcpq, rcpprz and rcpprq"},
};

// The largest --count.
constexpr int most_demonstrations = 100;

// The identity finds an inverse.
bool inverts(const identity& id) {
    return std::any_of(id.steps.begin(), id.steps.end(), [](const step& s) { return s.op.what == calc::inverse; });
}

// Decides which entries of the table the program accepts. An entry that can be turned down here
// must have its only text set, since parseoptions prints that text when the option is used with a
// program that doesn't take it.
bool ownoption(const program& p, const longoption& o) {
    switch (o.id) {
    case optionid::scalar:
        return p.demo->scalar;
    case optionid::steps:
        return inverts(*p.demo);
    default:
        return true;
    }
}

// Has the signature of ownoption, so that lookup can search the whole table when the program's own
// options give no match.
bool anyoption(const program&, const longoption&) { return true; }

using inside = bool (*)(const program&, const longoption&);

// The option of those in that "--name" or "--name=value" names (length
// characters of name): an exact name, else the one option that the name
// begins; nullptr where none or several do (several: ambiguous).
const longoption* lookup(const program& p, inside in, const char* name, std::size_t length, bool& several) {
    const longoption* found = nullptr;
    several = false;
    for (const longoption& o : family) {
        if (!in(p, o) || std::strncmp(o.name, name, length) != 0) continue;
        // The first length characters are equal and none of them is a terminator, so this index
        // lies within o.name, at its end for an exact match.
        if (o.name[length] == '\0') {
            // Shorter matches met earlier may have set the flag; an exact name overrules them.
            several = false;
            return &o;
        }
        // A second match makes the prefix ambiguous, but the search goes on, as an exact name may
        // still follow. For example, --h begins both help and handout, while --he leaves only
        // help.
        if (found != nullptr) several = true;
        found = &o;
    }
    return several ? nullptr : found;
}

constexpr options refused() { return {.what = options::action::refused}; }

// "option '--s' is ambiguous; possibilities: '--seed' '--scalar'"
options ambiguous(const program& p, const char* word, std::size_t length) {
    // The message quotes the whole word, with any =value, while length covers only the name, so
    // the list holds the same options that lookup matched.
    message m(p);
    m << "option " << quoted(word) << " is ambiguous; possibilities:";
    for (const longoption& o : family)
        if (ownoption(p, o) && std::strncmp(o.name, word + 2, length) == 0) m << " '--" << o.name << "'";
    m.endusage();
    return refused();
}

// A seed: decimal digits only, at most 4294967295.
bool seedvalue(const char* text, std::uint32_t& seed) {
    // Without this test an empty text would pass the loop untouched and count as seed 0.
    if (*text == '\0') return false;
    std::uint64_t value = 0;
    for (const char* s = text; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(*s - '0');
        // Testing after every digit keeps value within 32 bits before the next multiplication by
        // 10, so the 64-bit sum can't overflow however many digits are typed. Leading zeros do no
        // harm.
        if (value > UINT32_MAX) return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

// A count: decimal digits only, 1 to most_demonstrations.
bool countvalue(const char* text, int& count) {
    if (*text == '\0') return false;
    int value = 0;
    for (const char* s = text; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return false;
        value = value * 10 + (*s - '0');
        // Leaving at the first excess keeps value at 100 or less before each multiplication, so an
        // int is enough for a text of any length.
        if (value > most_demonstrations) return false;
    }
    // Tested after the loop, so that 00 is refused like 0 while 05 still gives 5. The caller's
    // count is written only on success.
    if (value == 0) return false;
    count = value;
    return true;
}

// ---------------------------------------------------------------- size arguments that give no size

// A size argument read whole as a number: blanks, a sign, digits, nothing more.
bool plainnumber(const char* word) {
    const char* s = word;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    if (*s == '+' || *s == '-') ++s;
    const char* digits = s;
    while (*s >= '0' && *s <= '9') ++s;
    // At least one digit is required, so a lone sign or an empty word is no number; neither is 3x,
    // where the scan stops before the end.
    return s > digits && *s == '\0';
}

// The option a word with one dash looks like: -h, -?, -v, -V, or one dash
// before an option's name ("-seed", "-seed=3").
const longoption* dashed(const program& p, const char* word) {
    // A lone dash and words with two dashes are left out; the latter can get here as size
    // arguments after the separator "--".
    if (word[0] != '-' || word[1] == '-' || word[1] == '\0') return nullptr;
    const char* name = word + 1;
    optionid id{};
    if (std::strcmp(name, "h") == 0 || std::strcmp(name, "?") == 0) {
        id = optionid::help;
    } else if (std::strcmp(name, "v") == 0 || std::strcmp(name, "V") == 0) {
        id = optionid::version;
    } else {
        // The name must be complete up to any equals sign, unlike after two dashes: -seed=3
        // suggests seed, but -se suggests nothing. The filter keeps options the program would
        // refuse out of the hint.
        const std::size_t length = std::strcspn(name, "=");
        for (const longoption& o : family)
            if (ownoption(p, o) && std::strlen(o.name) == length && std::strncmp(o.name, name, length) == 0) return &o;
        return nullptr;
    }
    // Turns the id chosen for a one-letter form into its table entry. No filter is needed, as
    // ownoption accepts help and version for every program.
    for (const longoption& o : family)
        if (o.id == id) return &o;
    return nullptr;
}

// A FORMAT written as a word after --handout or --worksheet.
struct misplacedformat {
    int operand = 0;  // its place among the size arguments, from 1; 0: none
    const char* option = nullptr;
};

// One line on standard error where the size arguments give no size, or give
// it otherwise than as typed; nothing where they give it as typed, or where
// there are none. The first word that is no number is named, with a hint
// where it looks like something else; else a wrong count; else a 0; else a
// word read only in part.
void notesizes(const program& p, const options& o, const char* const* argv, const misplacedformat& format) {
    // Relies on parseoptions having moved the size arguments to argv[1] up to argv[n], in the
    // order typed.
    const int n = o.operands;
    if (n == 0) return;
    const char* const* words = argv + 1;
    const char* outcome =
        o.values.matrices_given() ? "the size is that of the given matrices" : "each demonstration draws its own size";
    for (int i = 0; i < n; ++i) {
        const char* w = words[i];
        // A word such as 3x that still yields a nonzero value passes here and is left to the last
        // loop, which reports the value read from it.
        if (plainnumber(w) || argvalue(w) != 0) continue;
        message m(p);
        m << quoted(w) << " is not a size; " << outcome;
        // The place counts from 1 and i from 0. After "--handout md" the remark suggests
        // --handout=md; this hint comes before the one for a single dash.
        if (format.operand == i + 1)
            m << "; write --" << format.option << "=" << w;
        else if (const longoption* like = dashed(p, w))
            m << "; did you mean --" << like->name << "?";
        m.end();
        return;
    }
    // From here on every word yields a number or is plainly written as one, so a wrong count is
    // the next thing worth a remark.
    if (n != p.size->dimensions) {
        notice(p, n, n == 1 ? " size argument, where " : " size arguments, where ", p.name, " takes ",
               p.size->dimensions == 1 ? "one" : "two", "; ", outcome);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (argvalue(words[i]) == 0) {
            notice(p, quoted(words[i]), " gives no size; ", outcome);
            return;
        }
    // Reached only with the right count and no zero value, so the size is used, and the remark
    // says what was made of the word.
    for (int i = 0; i < n; ++i)
        if (!plainnumber(words[i])) {
            notice(p, quoted(words[i]), " is read as ", argvalue(words[i]));
            return;
        }
}

}  // namespace

// Gives nullptr outside the table, so a caller can count up from 0 until it gets one, without
// knowing the table's length.
const char* optionname(int i) {
    return i >= 0 && i < static_cast<int>(std::size(family)) ? family[i].name : nullptr;
}

// Takes the full name only, not an abbreviation; an unknown name gives false, as does one that
// belongs to other programs.
bool takesoption(const program& p, const char* name) {
    for (const longoption& o : family)
        if (std::strcmp(o.name, name) == 0) return ownoption(p, o);
    return false;
}

// Handles the words from left to right and returns at the first error, or at help or version, so
// what follows those is not read: "--help --bogus" asks for help, while "--bogus --help" is
// refused. It reorders argv: afterwards the size arguments stand from argv[1] on, and later slots
// keep what they held.
options parseoptions(const program& p, int argc, char** argv) {
    options o;
    bool counted = false;
    bool literal = false;             // after "--"
    const char* bare = nullptr;       // the word before was --handout or --worksheet without a value
    misplacedformat misplaced;
    for (int i = 1; i < argc; ++i) {
        char* word = argv[i];
        // The memory of a bare option lasts for one word only, so a format name counts as
        // misplaced just when it comes directly after --handout or --worksheet.
        const char* before = bare;
        bare = nullptr;
        // A word with a single dash, such as -3, is a size argument, and after "--" so is every
        // word.
        if (literal || std::strncmp(word, "--", 2) != 0) {
            // The count of size arguments is at most i after the increment, so this writes to the
            // current slot or an earlier one and never over a word still to be read.
            argv[++o.operands] = word;
            format f{};
            // Only the first such word is remembered. The format in f is dropped: the word remains
            // a size argument, and notesizes explains how to write it.
            if (before != nullptr && misplaced.operand == 0 && formatnamed(word, f)) misplaced = {o.operands, before};
            continue;
        }
        if (word[2] == '\0') {
            literal = true;
            continue;
        }
        const char* name = word + 2;
        // The first equals sign ends the name and later ones belong to the value: --matrix=A=1 2
        // gives the name matrix and the value "A=1 2".
        const char* equals = std::strchr(name, '=');
        const std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
        bool several = false;
        // An empty name, as in --=3, would be a prefix of every option, so it skips the search and
        // ends as unrecognized.
        const longoption* option = length == 0 ? nullptr : lookup(p, ownoption, name, length, several);
        if (several) return ambiguous(p, word, length);
        if (option == nullptr) {
            // An option of other programs of the family, by a name no option of this one begins.
            const longoption* other = length == 0 ? nullptr : lookup(p, anyoption, name, length, several);
            // None of the program's own options matched, so what is found here belongs to other
            // programs and has its only text.
            if (other != nullptr)
                usageerror(p, "option '--", other->name, "' is only for ", other->only);
            else
                usageerror(p, "unrecognized option ", quoted(word));
            return refused();
        }

        const char* value = equals != nullptr ? equals + 1 : nullptr;
        // An empty value counts as given, so --steps= is refused too.
        if (option->argument == takes::nothing && value != nullptr) {
            usageerror(p, "option '--", option->name, "' doesn't allow an argument");
            return refused();
        }
        // A required value may be the next word, whatever it looks like: in "--seed --steps" the
        // seed is read as --steps and found invalid. Advancing i keeps the value from being
        // handled again as a word of its own. An optional value stays null here.
        if (option->argument == takes::value && value == nullptr) {
            if (i + 1 == argc) {
                usageerror(p, "option '--", option->name, "' requires an argument");
                return refused();
            }
            value = argv[++i];
        }
        switch (option->id) {
        case optionid::help:
            // A fresh record, so nothing read from earlier words goes with the request.
            return {.what = options::action::help};
        case optionid::version:
            return {.what = options::action::version};
        case optionid::seed:
            if (!seedvalue(value, o.seed)) {
                usageerror(p, "option '--seed': invalid seed ", quoted(value), " (a whole number from 0 to 4294967295)");
                return refused();
            }
            // Kept apart from the value because 0 is a valid seed.
            o.seeded = true;
            break;
        case optionid::matrix:
            if (!readmatrix(p, value, o.values)) return refused();
            break;
        case optionid::scalar:
            if (!readscalar(p, value, o.values)) return refused();
            break;
        case optionid::handout:
        case optionid::worksheet:
            (option->id == optionid::handout ? o.handout : o.worksheet) = true;
            if (value == nullptr) {
                // Without a value the style keeps what it had, be it the default or a format from
                // an earlier option; both kinds of document share the one field.
                bare = option->name;
            } else if (!formatnamed(value, o.style)) {
                usageerror(p, "option '--", option->name, "': invalid format ", quoted(value),
                           " (text, markdown or latex)");
                return refused();
            }
            break;
        case optionid::count:
            if (!countvalue(value, o.count)) {
                usageerror(p, "option '--count': invalid count ", quoted(value), " (a whole number from 1 to ",
                           most_demonstrations, ")");
                return refused();
            }
            // Records that the option was typed, since a typed count may equal the default and
            // still needs one of the document options.
            counted = true;
            break;
        case optionid::steps:
            o.steps = true;
            break;
        }
    }
    // Combinations are checked after the loop, so the order of the options doesn't matter: --count
    // may come before --handout.
    if (o.handout && o.worksheet) {
        usageerror(p, "options '--handout' and '--worksheet' are incompatible");
        return refused();
    }
    if (counted && !o.handout && !o.worksheet) {
        usageerror(p, "option '--count' works only with --handout or --worksheet");
        return refused();
    }
    // The count includes argv[0], so the shortened argv reads like a command line that holds
    // nothing but the size arguments.
    if (!checkgiven(p, o.values, o.operands + 1, argv)) return refused();
    // Comes last, so that a refused command line shows its error without remarks on sizes.
    notesizes(p, o, argv, misplaced);
    return o;
}

namespace {

// One option of --help: its name from column 2, its text from column 16 (or
// two blanks after a longer name), wrapped to lines of at most 79 characters.
void describe(const char* name, const char* text) {
    // The text is printed before the return, which lets printusage refill one buffer for the next
    // option.
    constexpr int indent = 16;
    constexpr int width = 79;
    int column = std::printf("  %s", name);
    // The column is followed through what printf returns. --count=N ends at column 11 and gets
    // five blanks; --matrix=NAME=ROWS ends at 20, past the indent, and gets two.
    column += column + 2 > indent ? std::printf("  ") : std::printf("%*s", indent - column, "");
    bool first = true;
    for (const char* s = text;;) {
        while (*s == ' ') ++s;
        if (*s == '\0') break;
        // A quoted example is never broken.
        const char* end = s;
        // Each double quote flips this flag, and while it is set blanks don't end the word, so
        // quotes in a text must come in pairs.
        bool quoted = false;
        while (*end != '\0' && (quoted || *end != ' ')) quoted = *end++ == '"' ? !quoted : quoted;
        const int length = static_cast<int>(end - s);
        // The 1 is the blank before the word: from column 70 a word of 8 characters just fits in
        // 79, and one of 9 moves to the next line. The first word is never moved, so no line holds
        // the name alone.
        if (!first && column + 1 + length > width) {
            std::printf("\n%*s", indent, "");
            column = indent;
        } else if (!first) {
            column += std::printf(" ");
        }
        // The word is not terminated within the text, so its length limits what is printed.
        column += std::printf("%.*s", length, s);
        first = false;
        s = end;
    }
    std::printf("\n");
}

}  // namespace

// Builds the help from the program's size rule, kind of entries and identity. The conditions for
// --scalar and --steps are those of ownoption and must change with them, or the help would list
// options that the parser refuses.
void printusage(const program& p) {
    const sizerule& rule = *p.size;
    const bool square = rule.dimensions == 1;
    const bool whole = p.entries.whole_numbers();
    const auto& inputs = p.demo->inputs;
    std::printf("Usage: %s [OPTION]... [%s]\n", p.name, rule.operands);
    std::printf("Shows the identity\n\n    %s\n\n", p.demo->statement);
    std::printf("on random %s matrices of %s, screen by screen,\n"
                "every value an exact fraction.\n\n",
                square ? "N x N" : "ROWS x COLUMNS", whole ? "whole numbers" : "fractions");
    if (square)
        std::printf("  N             the order of the matrices, %d to %d\n", rule.low, rule.high);
    else
        std::printf("  ROWS COLUMNS  the numbers of rows and of columns, %d to %d each\n", rule.low, rule.high);
    std::printf("                (a value out of range is taken as the nearest limit); without\n"
                "                %s, or with a 0, every demonstration draws its own size\n"
                "  --seed=N      start the random generator from N (0 to 4294967295) instead\n"
                "                of the clock, to show the same demonstration again\n",
                square ? "it" : "them");

    char other[16];
    // The other program's name is used only in the whole-number case, to point to the one that
    // takes fractions.
    othervariant(p, other, sizeof other);
    char entries[96];
    if (whole)
        std::snprintf(entries, sizeof entries, "each a whole number (%s takes fractions)", other);
    else
        std::snprintf(entries, sizeof entries, "each a whole number or a fraction n/d, kept as typed");
    char name[32];
    char text[512];
    // An identity has one input matrix or two here: the other branch reads inputs[1], and its
    // wording asks for both.
    if (inputs.size() == 1) {
        std::snprintf(name, sizeof name, "--matrix=%s=ROWS", inputs[0].name);
        std::snprintf(text, sizeof text,
                      "show %s with these entries instead of random ones: rows separated by ';', entries by "
                      "blanks, %s, as in \"%s=1 2; 3 -4\"; its shape is then the size",
                      inputs[0].name, entries, inputs[0].name);
    } else {
        std::snprintf(name, sizeof name, "--matrix=NAME=ROWS");
        std::snprintf(text, sizeof text,
                      "show the matrix NAME, %s or %s, with these entries instead of random ones: rows "
                      "separated by ';', entries by blanks, %s, as in \"%s=1 2; 3 -4\"; give both, of one "
                      "shape, which is then the size",
                      inputs[0].name, inputs[1].name, entries, inputs[0].name);
    }
    describe(name, text);
    if (p.demo->scalar) {
        std::snprintf(text, sizeof text, "k = K instead of a random k: a whole number%s",
                      whole ? "" : " or a fraction n/d, kept as typed");
        describe("--scalar=K", text);
    }
    if (inverts(*p.demo))
        describe("--steps",
                 "before each inverse, show how it is found: the augmented matrix [X | I], each row operation "
                 "as an elementary matrix, the forward and backward transforms, and [I | X^-1]");
    describe("--handout[=FORMAT]",
             "write the demonstration to standard output as a handout, in FORMAT text (the default), "
             "markdown or latex (or txt, md, tex): the command that shows it again, then its screens, "
             "without the help screen, the clears and the pauses; nothing is read");
    describe("--worksheet[=FORMAT]",
             "write N exercises on the identity (--count N), each on its own matrices and with the command "
             "that shows its demonstration, then their answers, to standard output in FORMAT text (the "
             "default), markdown or latex");
    // The limit comes from the constant that countvalue tests, so the help and the parser agree.
    std::snprintf(text, sizeof text,
                  "with --handout: N demonstrations, with --worksheet: N exercises (1 to %d) instead of one",
                  most_demonstrations);
    describe("--count=N", text);
    std::printf("  --help        display this help and exit\n"
                "  --version     output version information and exit\n\n");
    std::printf("Long options may be abbreviated where no other option begins the same way.\n"
                "Given values replace drawn ones; the others are drawn as without them.\n\n");
    std::printf("Keys: Return passes each pause. At \"Press 'X' Return to stop\", X and Return\n"
                "ends the program; Return alone starts the next demonstration.\n");
}

// RATMAT_VERSION must be defined as a string literal, since it is printed with %s; the check at
// the top of the file only makes sure that it is defined.
void printversion(const program& p) {
    std::printf("%s (ratmat) %s\n"
                "Copyright (C) 2026 The ratmat developers.\n"
                "License MIT: <https://opensource.org/licenses/MIT>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n",
                p.name, RATMAT_VERSION);
}

}  // namespace shell
