#include <shell/options.hpp>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#ifndef RATMAT_VERSION
#error "RATMAT_VERSION names the version"
#endif

namespace shell {

namespace {

// An optional value is given only as "--name=value", as getopt_long reads one.
enum class takes { nothing, value, optional };

enum class optionid { help, version, seed, matrix, scalar, handout, count };

// The long options, as getopt_long reads them: a word may name one by any
// prefix that no other option shares; an exact name always wins.
struct longoption {
    const char* name;
    takes argument;
    optionid id;
};

constexpr longoption table[] = {
    {"help", takes::nothing, optionid::help},
    {"version", takes::nothing, optionid::version},
    {"seed", takes::value, optionid::seed},
    {"matrix", takes::value, optionid::matrix},
    {"scalar", takes::value, optionid::scalar},
    {"handout", takes::optional, optionid::handout},
    {"count", takes::value, optionid::count},
};

// The largest --count.
constexpr int most_demonstrations = 100;

constexpr options usage_error() { return {.what = options::action::usage_error}; }

options usage_error(const program& p, const char* format, const char* word) {
    usageerror(p, format, word);
    return usage_error();
}

// "option '--se' is ambiguous; possibilities: '--seed' '--scalar'"
options ambiguous(const program& p, const char* word, std::size_t length) {
    std::fprintf(stderr, "%s: option '%s' is ambiguous; possibilities:", p.name, word);
    for (const longoption& o : table)
        if (std::strncmp(o.name, word + 2, length) == 0) std::fprintf(stderr, " '--%s'", o.name);
    std::fprintf(stderr, "\nTry '%s --help' for more information.\n", p.name);
    return usage_error();
}

// A seed: decimal digits only, at most 4294967295.
bool seedvalue(const char* text, std::uint32_t& seed) {
    if (*text == '\0') return false;
    std::uint64_t value = 0;
    for (const char* s = text; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(*s - '0');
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
        if (value > most_demonstrations) return false;
    }
    if (value == 0) return false;
    count = value;
    return true;
}

// The option that "--name" or "--name=value" names: an exact name, else the
// one option the name begins; nullptr where none or several do (ambiguous).
const longoption* lookup(const char* name, std::size_t length, bool& ambiguous) {
    const longoption* found = nullptr;
    ambiguous = false;
    for (const longoption& o : table) {
        if (std::strncmp(o.name, name, length) != 0) continue;
        if (o.name[length] == '\0') {
            ambiguous = false;
            return &o;
        }
        if (found != nullptr) ambiguous = true;
        found = &o;
    }
    return ambiguous ? nullptr : found;
}

}  // namespace

void usageerror(const program& p, const char* format, ...) {
    std::fprintf(stderr, "%s: ", p.name);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "\nTry '%s --help' for more information.\n", p.name);
}

options parseoptions(const program& p, int argc, char** argv) {
    options o;
    bool counted = false;
    bool literal = false;  // after "--"
    for (int i = 1; i < argc; ++i) {
        char* word = argv[i];
        if (literal || std::strncmp(word, "--", 2) != 0) {
            argv[++o.operands] = word;
            continue;
        }
        if (word[2] == '\0') {
            literal = true;
            continue;
        }
        if (std::strcmp(word, "--steps") == 0) {
            o.steps = true;
            continue;
        }
        if (std::strncmp(word, "--worksheet", 11) == 0 && (word[11] == '\0' || word[11] == '=')) {
            o.worksheet = true;
            if (word[11] == '=' && !formatnamed(word + 12, o.style))
                return usage_error(p, "option '--worksheet': invalid format '%s' (text, markdown or latex)", word + 12);
            continue;
        }
        const char* name = word + 2;
        const char* equals = std::strchr(name, '=');
        const std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
        bool several = false;
        const longoption* option = length == 0 ? nullptr : lookup(name, length, several);
        if (several) return ambiguous(p, word, length);
        if (option == nullptr) return usage_error(p, "unrecognized option '%s'", word);

        const char* value = equals != nullptr ? equals + 1 : nullptr;
        if (option->argument == takes::nothing && value != nullptr)
            return usage_error(p, "option '--%s' doesn't allow an argument", option->name);
        if (option->argument == takes::value && value == nullptr) {
            if (i + 1 == argc) return usage_error(p, "option '--%s' requires an argument", option->name);
            value = argv[++i];
        }
        switch (option->id) {
        case optionid::help:
            return {.what = options::action::help};
        case optionid::version:
            return {.what = options::action::version};
        case optionid::seed:
            if (!seedvalue(value, o.seed))
                return usage_error(p, "invalid seed '%s' (a whole number from 0 to 4294967295)", value);
            o.seeded = true;
            break;
        case optionid::matrix:
            if (!readmatrix(p, value, o.values)) return usage_error();
            break;
        case optionid::scalar:
            if (!readscalar(p, value, o.values)) return usage_error();
            break;
        case optionid::handout:
            o.handout = true;
            if (value != nullptr && !formatnamed(value, o.style))
                return usage_error(p, "option '--handout': invalid format '%s' (text, markdown or latex)", value);
            break;
        case optionid::count:
            if (!countvalue(value, o.count)) {
                usageerror(p, "option '--count': invalid count '%s' (a whole number from 1 to %d)", value,
                           most_demonstrations);
                return usage_error();
            }
            counted = true;
            break;
        }
    }
    if (counted && !o.handout && !o.worksheet) {
        usageerror(p, "option '--count' works only with --handout");
        return usage_error();
    }
    if (!checkgiven(p, o.values, o.operands + 1, argv)) return usage_error();
    return o;
}

namespace {

// One option of --help: its name from column 2, its text from column 16 (or
// two blanks after a longer name), wrapped to lines of at most 79 characters.
void describe(const char* name, const char* text) {
    constexpr int indent = 16;
    constexpr int width = 79;
    int column = std::printf("  %s", name);
    column += column + 2 > indent ? std::printf("  ") : std::printf("%*s", indent - column, "");
    bool first = true;
    for (const char* s = text;;) {
        while (*s == ' ') ++s;
        if (*s == '\0') break;
        // A quoted example is never broken.
        const char* end = s;
        bool quoted = false;
        while (*end != '\0' && (quoted || *end != ' ')) quoted = *end++ == '"' ? !quoted : quoted;
        const int length = static_cast<int>(end - s);
        if (!first && column + 1 + length > width) {
            std::printf("\n%*s", indent, "");
            column = indent;
        } else if (!first) {
            column += std::printf(" ");
        }
        column += std::printf("%.*s", length, s);
        first = false;
        s = end;
    }
    std::printf("\n");
}

}  // namespace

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
    othervariant(p, other, sizeof other);
    char entries[96];
    if (whole)
        std::snprintf(entries, sizeof entries, "each a whole number (%s takes fractions)", other);
    else
        std::snprintf(entries, sizeof entries, "each a whole number or a fraction n/d, kept as typed");
    char name[32];
    char text[512];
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
    describe("--handout[=FORMAT]",
             "write the demonstration to standard output as a handout, in FORMAT text (the default), "
             "markdown or latex (or txt, md, tex): the command that shows it again, then its screens, "
             "without the help screen, the clears and the pauses; nothing is read");
    std::snprintf(text, sizeof text, "with --handout: N demonstrations (1 to %d) instead of one",
                  most_demonstrations);
    describe("--count=N", text);
    std::printf("  --help        display this help and exit\n"
                "  --version     output version information and exit\n\n");
    std::printf("Long options may be abbreviated where no other option begins the same way.\n"
                "Given values replace drawn ones; the others are drawn as without them.\n\n");
    std::printf("Keys: Return passes each pause. At \"Press 'X' Return to stop\", X and Return\n"
                "ends the program; Return alone starts the next demonstration.\n");
}

void printversion(const program& p) {
    std::printf("%s (ratmat) %s\n"
                "Copyright (C) 2026 The ratmat developers.\n"
                "License MIT: <https://opensource.org/licenses/MIT>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n",
                p.name, RATMAT_VERSION);
}

}  // namespace shell
