// The options around the size arguments: --help, --version, --seed, usage
// errors and "--".

#include <algorithm>
#include <map>
#include <string>

#include "common.hpp"

namespace e2e {
namespace {

// Every catalogue entry becomes a test parameter, so a program added there is covered without a
// change here.
std::vector<std::string> names() {
    std::vector<std::string> v;
    for (const auto& p : programs()) v.emplace_back(p.name);
    return v;
}

// The program names hold only letters, so GoogleTest accepts them as test names unchanged.
std::string test_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// ---------------------------------------------------------------- --help, --version

class InformationOptions : public ::testing::TestWithParam<std::string> {};

// Usage on standard output, no help screen, no demonstration, nothing read:
// the input would have run one demonstration.
TEST_P(InformationOptions, PrintAndEndWithoutADemonstration) {
    const Program& p = program(GetParam());
    const std::string name(p.name);
    const std::string input = returns(p);
    const bool square = p.rule != SizeRule::rows_cols_1_5;

    Result help = run(name, {"--help"}, input, 5);
    EXPECT_EQ(help.status, 0) << describe(help);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: " + name + " [OPTION]... [" + (square ? "N" : "ROWS COLUMNS") + "]\n"))
        << help.out;
    EXPECT_TRUE(contains(help.out, statement_of(p))) << help.out;
    EXPECT_TRUE(contains(help.out, p.fraction_entries ? "fractions" : "whole numbers")) << help.out;
    EXPECT_TRUE(contains(help.out, std::to_string(p.minimum()) + " to " + std::to_string(p.maximum())))
        << help.out;
    for (std::string_view part : {"--seed=N", "--handout[=FORMAT]", "--worksheet[=FORMAT]", "--count=N", "--help",
                                  "--version",
                                  "Return passes each pause",
                                  "\"Press 'X' Return to stop\""})
        EXPECT_TRUE(contains(help.out, part)) << part << " missing from\n" << help.out;
    // The teacher's own values, under the names the screens give them.
    const bool one = p.identity == Identity::twice || p.identity == Identity::inverse_transpose;
    const bool two = p.identity == Identity::sum || p.identity == Identity::difference ||
                     p.identity == Identity::product || p.identity == Identity::inverse_product;
    EXPECT_TRUE(contains(help.out, one ? "--matrix=m=ROWS" : two ? "--matrix=NAME=ROWS" : "--matrix=A=ROWS"))
        << help.out;
    EXPECT_EQ(contains(help.out, "--scalar=K"), p.identity == Identity::scalar) << help.out;
    std::string words;  // the lines joined: a phrase may wrap anywhere
    for (char c : help.out)
        if (c != ' ' && c != '\n') words += c;
        else if (!words.empty() && words.back() != ' ') words += ' ';
    std::string other = name;  // the program of the same identity with fractions
    other.back() = 'q';
    EXPECT_TRUE(contains(words, p.fraction_entries ? "a fraction n/d, kept as typed" : "(" + other + " takes fractions)"))
        << help.out;
    for (std::size_t at = 0, end; at < help.out.size(); at = end + 1) {
        end = help.out.find('\n', at);
        EXPECT_LE(end - at, 79u) << "a line of --help beyond 79 columns: " << help.out.substr(at, end - at);
    }
    // The example of --matrix whole on one line, as it is typed.
    std::string example = "\"";
    example += one ? "m" : "A";
    example += "=1 2; 3 -4\"";
    bool whole_line = false;
    for (std::size_t at = 0, end; at < help.out.size(); at = end + 1) {
        end = help.out.find('\n', at);
        whole_line = whole_line || contains(help.out.substr(at, end - at), example);
    }
    EXPECT_TRUE(whole_line) << example << " broken across lines:\n" << help.out;
    EXPECT_EQ(contains(help.out, "--steps "), p.identity == Identity::inverse_transpose ||
                                                  p.identity == Identity::inverse_product)
        << help.out;
    EXPECT_FALSE(contains(help.out, "Press a key to continue")) << "help screen shown";
    EXPECT_FALSE(contains(help.out, "\n\n\n")) << "screen cleared";
    // Anywhere among the arguments, after a size too.
    EXPECT_EQ(run(name, {"3", "--help"}, input, 5).out, help.out);

    Result version = run(name, {"--version"}, input, 5);
    EXPECT_EQ(version.status, 0) << describe(version);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, name + " (ratmat) " RATMAT_VERSION "\n"
                                  "Copyright (C) 2026 The ratmat developers.\n"
                                  "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                  "This is free software: you are free to change and redistribute it.\n"
                                  "There is NO WARRANTY, to the extent permitted by law.\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, InformationOptions, ::testing::ValuesIn(names()), test_name);

// ---------------------------------------------------------------- --seed

// --seed N is the run that the clock's value N starts, whatever the clock
// says now, over two demonstrations: the second goes on from the same
// generator. The two forms and any place among the arguments agree.
TEST(SeedOption, StartsTheRunOfThatCalendarTime) {
    struct Case {
        std::string_view name;
        std::vector<std::string> sizes;
    };
    // Two cases give a size and two leave it to be drawn, so the seed has to govern the size draws
    // as well as the entries.
    const Case cases[] = {{"flpsz", {"3"}}, {"flpkq", {}}, {"rcpprq", {}}, {"nulaz", {"2", "3"}}};
    for (const Case& c : cases) {
        const std::string input = returns(program(c.name), 2);
        // Holds the transcript of the seed before, so only neighbours in the list of seeds are
        // compared with each other.
        std::string previous;
        // Both ends of the accepted range, 0 and 4294967295, with one value between them.
        for (long seed : {0L, 977L, 4294967295L}) {
            const std::string n = std::to_string(seed);
            SCOPED_TRACE(std::string(c.name) + " --seed " + n);
            // The reference run has no seed option; the clock itself stands at the seed.
            const Result clock = run(c.name, c.sizes, input, seed, runner::default_limit, runner::seeding::clock);
            // A run cut off by the time limit is no reference, so the test ends here instead of
            // comparing against it.
            ASSERT_FALSE(clock.timed_out) << describe(clock);
            EXPECT_NE(clock.out, previous) << "two seeds gave one transcript";
            previous = clock.out;

            // Both spellings go before the sizes, while after puts the two-word form behind them.
            std::vector<std::vector<std::string>> forms{{"--seed", n}, {"--seed=" + n}};
            std::vector<std::string> after = c.sizes;
            after.insert(after.end(), {"--seed", n});
            for (auto& form : forms) form.insert(form.end(), c.sizes.begin(), c.sizes.end());
            forms.push_back(after);
            for (const auto& args : forms) {
                // Neither clock value equals the seed, so a program that ignored the option would
                // start from another number and be caught by the comparison.
                for (long now : {seed + 1, 1700000000L}) {
                    const Result seeded = run(c.name, args, input, now, runner::default_limit, runner::seeding::clock);
                    EXPECT_EQ(seeded.status, clock.status) << describe(seeded);
                    EXPECT_TRUE(same_bytes(clock.out, seeded.out)) << args[0];
                }
            }
        }
    }
}

// ---------------------------------------------------------------- usage errors

struct UsageCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string label;
    std::vector<std::string> args;
    std::string message;  // the first line after "NAME: "
};

std::vector<UsageCase> usage_cases() {
    std::vector<UsageCase> v{
        {"unknown", {"--frob"}, "unrecognized option '--frob'"},
        {"unknown_with_value", {"--frob=1"}, "unrecognized option '--frob=1'"},
        {"unknown_after_size", {"3", "--frob"}, "unrecognized option '--frob'"},
        {"unknown_before_help", {"--frob", "--help"}, "unrecognized option '--frob'"},
        {"help_with_value", {"--help=1"}, "option '--help' doesn't allow an argument"},
        {"version_with_value", {"--version=2"}, "option '--version' doesn't allow an argument"},
        {"seed_without_value", {"--seed"}, "option '--seed' requires an argument"},
        // Words that nearly name an option: longer than its name, or glued to a value.
        {"seed_glued_to_value", {"--seed17"}, "unrecognized option '--seed17'"},
        {"longer_than_seed", {"--seedling", "3"}, "unrecognized option '--seedling'"},
        {"longer_than_help", {"--helpme"}, "unrecognized option '--helpme'"},
        {"longer_than_version", {"--versions"}, "unrecognized option '--versions'"},
        {"no_name", {"--=3"}, "unrecognized option '--=3'"},
        // Abbreviations name the option in full in their messages.
        {"abbreviated_help_with_value", {"--hel=1"}, "option '--help' doesn't allow an argument"},
        {"abbreviated_version_with_value", {"--v=x"}, "option '--version' doesn't allow an argument"},
        {"abbreviated_seed_without_value", {"--se"}, "option '--seed' requires an argument"},
        {"abbreviated_seed_bad_value", {"--se=x", "3"},
         "option '--seed': invalid seed 'x' (a whole number from 0 to 4294967295)"},
        // Prefixes that several options share, which are named in table order.
        {"ambiguous_h", {"--h"}, "option '--h' is ambiguous; possibilities: '--help' '--handout'"},
        {"ambiguous_h_with_value", {"--h=3"}, "option '--h=3' is ambiguous; possibilities: '--help' '--handout'"},
        {"ambiguous_h_before_help", {"--h", "--help"}, "option '--h' is ambiguous; possibilities: '--help' '--handout'"},
        {"seed_then_unknown", {"--seed", "5", "--frob"}, "unrecognized option '--frob'"},
        // An empty value is a value.
        {"help_with_empty_value", {"--help="}, "option '--help' doesn't allow an argument"},
        {"version_with_empty_value", {"--version="}, "option '--version' doesn't allow an argument"},
        // The word as coreutils quotes it: one line whatever it holds, and
        // nothing a terminal would act on.
        {"unknown_with_newline", {"--fr\nob"}, "unrecognized option '--fr\\nob'"},
        {"unknown_with_blank", {"--fr ob~"}, "unrecognized option '--fr ob~'"},
        {"unknown_with_escape", {"--\033[2J"}, "unrecognized option '--\\033[2J'"},
        {"unknown_with_quote_and_backslash", {"--it's\\"}, "unrecognized option '--it\\'s\\\\'"},
        {"unknown_with_controls", {"--\a\b\t\v\f\r\x7f"}, "unrecognized option '--\\a\\b\\t\\v\\f\\r\\177'"},
        {"unknown_utf8", {"--\xe2\x88\x92"}, "unrecognized option '--\\342\\210\\222'"},
        {"newline_after_a_prefix", {"--h\n"}, "unrecognized option '--h\\n'"},
        {"seed_with_escape", {"--seed=\0337"}, "option '--seed': invalid seed '\\0337' (a whole number from 0 to 4294967295)"},
    };
    const std::pair<std::string, std::string> bad_seeds[] = {
        {"empty", ""}, {"negative", "-1"}, {"above_32_bits", "4294967296"},
        {"far_above", "99999999999999999999999"}, {"trailing_letters", "12x"},
        {"leading_blank", " 5"}, {"plus_sign", "+5"}, {"hexadecimal", "0x10"},
    };
    for (const auto& [label, seed] : bad_seeds) {
        const std::string message = "option '--seed': invalid seed '" + seed + "' (a whole number from 0 to 4294967295)";
        v.push_back({"seed_" + label, {"--seed", seed, "3"}, message});
        v.push_back({"seed_equals_" + label, {"--seed=" + seed, "3"}, message});
    }
    return v;
}

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// Two lines on standard error, nothing on standard output, status 2, before
// anything is shown or read.
TEST_P(UsageErrors, EndWithStatusTwoAndTwoLines) {
    const UsageCase& c = GetParam();
    for (std::string_view name : {"flpsz", "nulaq"})
        EXPECT_TRUE(refused(run(name, c.args, returns(program(name)), 3), name, c.message));
}

INSTANTIATE_TEST_SUITE_P(Table, UsageErrors, ::testing::ValuesIn(usage_cases()),
                         [](const auto& info) { return info.param.label; });

// ---------------------------------------------------------------- abbreviations

// A long option may be abbreviated to any prefix that names it alone, as
// getopt_long reads it: each word runs exactly as the option written out.
TEST(Abbreviations, RunAsTheOptionWrittenOut) {
    struct Case {
        std::vector<std::string> abbreviated;
        std::vector<std::string> full;
    };
    const Case cases[] = {
        {{"--hel"}, {"--help"}},
        {{"--he"}, {"--help"}},
        {{"3", "--he"}, {"--help"}},
        {{"--vers"}, {"--version"}},
        {{"--v"}, {"--version"}},
        {{"--se=3", "4"}, {"--seed=3", "4"}},
        {{"--se", "3", "4"}, {"--seed", "3", "4"}},
        {{"--m", "A=1 2; 3 4", "--matr=B=0 1; 1 0"}, {"--matrix", "A=1 2; 3 4", "--matrix", "B=0 1; 1 0"}},
        {{"4", "--see", "977"}, {"--seed", "977", "4"}},
        // flpsz has no --scalar: --s is --seed.
        {{"--s=3", "4"}, {"--seed=3", "4"}},
        {{"--s", "3", "4"}, {"--seed", "3", "4"}},
    };
    const std::string input = returns(program("flpsz"), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.abbreviated));
        const Result expected = run("flpsz", c.full, input, 5);
        const Result r = run("flpsz", c.abbreviated, input, 5);
        ASSERT_EQ(expected.status, 0) << describe(expected);
        EXPECT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(expected.out, r.out));
    }
}

// ---------------------------------------------------------------- options of some programs only

struct ProgramCase {
    std::string label;
    std::string_view name;
    std::vector<std::string> args;
    std::string message;  // the first line after "NAME: "
};

class ProgramOptions : public ::testing::TestWithParam<ProgramCase> {};

// Each program reads the options of its own identity: a prefix is taken
// among those, and an option of other programs, by its name or by a prefix
// no option of this one begins, says which programs take it.
TEST_P(ProgramOptions, AreReadAmongTheProgramsOwn) {
    const ProgramCase& c = GetParam();
    EXPECT_TRUE(refused(run(c.name, c.args, returns(program(c.name)), 3), c.name, c.message));
}

const std::string only_k = "option '--scalar' is only for flpkz and flpkq";
const std::string only_steps = "option '--steps' is only for flprcpz, flprcpq, rcpprz and rcpprq";

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramOptions,
    ::testing::Values(
        ProgramCase{"scalar_seed", "flpkz", {"--s", "3"}, "option '--s' is ambiguous; possibilities: '--seed' '--scalar'"},
        ProgramCase{"scalar_seed_value", "flpkq", {"--s=3"},
                    "option '--s=3' is ambiguous; possibilities: '--seed' '--scalar'"},
        ProgramCase{"steps_seed", "flprcpz", {"--s", "3"}, "option '--s' is ambiguous; possibilities: '--seed' '--steps'"},
        ProgramCase{"steps_seed_value", "rcpprq", {"--s=3"},
                    "option '--s=3' is ambiguous; possibilities: '--seed' '--steps'"},
        ProgramCase{"scalar_in_full", "flpsz", {"--scalar", "3"}, only_k},
        ProgramCase{"scalar_with_value", "nulaq", {"--scalar=3"}, only_k},
        ProgramCase{"scalar_prefix", "flprcpz", {"--sc=2"}, only_k},
        ProgramCase{"scalar_without_its_value", "nulmz", {"--scalar"}, only_k},
        ProgramCase{"steps_in_full", "flpsz", {"--steps"}, only_steps},
        ProgramCase{"steps_prefix", "flpkz", {"--st"}, only_steps},
        ProgramCase{"steps_prefix_value", "nulsz", {"--ste=1"}, only_steps},
        ProgramCase{"steps_takes_no_value", "flprcpq", {"--steps=1"}, "option '--steps' doesn't allow an argument"},
        ProgramCase{"steps_prefix_no_value", "rcpprz", {"--ste="}, "option '--steps' doesn't allow an argument"},
        ProgramCase{"scalar_needs_a_value", "flpkz", {"--sc"}, "option '--scalar' requires an argument"},
        // Beyond every option's name, or a prefix of several of the family's.
        ProgramCase{"longer_than_steps", "flpsz", {"--stepsize"}, "unrecognized option '--stepsize'"},
        ProgramCase{"longer_than_scalar", "flpsz", {"--scalars=2"}, "unrecognized option '--scalars=2'"}),
    [](const auto& info) { return info.param.label; });

// The programs an option of some programs names are those whose --help
// lists it, in the build's order.
TEST(ProgramOptions, NameTheProgramsWhoseHelpListsThem) {
    struct Option {
        std::string word;   // as typed, with its value
        std::string in_help;
        std::string name;
    };
    const Option options[] = {{"--scalar=2", "--scalar=K", "--scalar"}, {"--steps", "--steps ", "--steps"}};
    std::map<std::string, std::string> helps;
    for (const auto& p : programs()) helps[std::string(p.name)] = run(p.name, {"--help"}, "", 1).out;
    for (const Option& o : options) {
        std::vector<std::string> takers;
        for (const auto& p : programs())
            if (contains(helps[std::string(p.name)], o.in_help)) takers.emplace_back(p.name);
        ASSERT_GE(takers.size(), 2u) << o.name;
        std::string list;
        for (std::size_t i = 0; i < takers.size(); ++i)
            list += (i == 0 ? "" : i + 1 == takers.size() ? " and " : ", ") + takers[i];
        for (const auto& p : programs()) {
            const std::string n(p.name);
            const Result r = run(n, {o.word, "2"}, returns(p), 3);
            if (std::find(takers.begin(), takers.end(), n) != takers.end()) {
                EXPECT_EQ(r.err, "") << n << " " << o.word;
                continue;
            }
            EXPECT_TRUE(refused(r, n, "option '" + o.name + "' is only for " + list));
        }
    }
}

// ---------------------------------------------------------------- --count, --handout, --worksheet

// --count 1 to 100 with --handout (or --worksheet); 100 is the last one taken.
TEST(CountOption, TakesOneHundredDemonstrations) {
    const Result r = run("nulsz", {"--handout", "--count", "100", "1", "1"}, "", 8);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(contains(r.out, "\n-- Demonstration 100, screen 1 ")) << r.out.substr(r.out.size() - 300);
    EXPECT_FALSE(contains(r.out, "Demonstration 101"));
}

// The usage errors of --count, --handout and --worksheet, also where no
// --seed is given (the clock seeds the run then).
TEST(CountOption, IsAUsageErrorWithoutADocument) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string alone = "option '--count' works only with --handout or --worksheet";
    const std::string both = "options '--handout' and '--worksheet' are incompatible";
    const Case cases[] = {
        {{"--count", "2"}, alone},
        {{"--count=100", "3"}, alone},
        {{"--c", "2", "--steps"}, alone},
        {{"--handout", "--worksheet"}, both},
        {{"--worksheet=latex", "--count", "3", "--handout=md"}, both},
        {{"--worksheet=pdf"}, "option '--worksheet': invalid format 'pdf' (text, markdown or latex)"},
        {{"--worksheet="}, "option '--worksheet': invalid format '' (text, markdown or latex)"},
        {{"--worksheet", "--count", "101"}, "option '--count': invalid count '101' (a whole number from 1 to 100)"},
    };
    for (const Case& c : cases)
        for (runner::seeding by : {runner::seeding::option, runner::seeding::clock}) {
            if (by == runner::seeding::clock && !runner::clock_seeding_available()) continue;
            SCOPED_TRACE(::testing::PrintToString(c.args));
            const Result r = run("flprcpz", c.args, returns(program("flprcpz")), 5, runner::default_limit, by);
            EXPECT_TRUE(refused(r, "flprcpz", c.message));
        }
}

// --steps is read by the programs that take it: with a handout it ends as
// the handout does. (What it shows is the engine's.)
TEST(StepsOption, IsTakenByTheInversePrograms) {
    for (std::string_view name : {"flprcpz", "flprcpq", "rcpprz", "rcpprq"}) {
        const Result r = run(name, {"--steps", "--handout", "2"}, "", 3);
        EXPECT_EQ(r.status, 0) << name << ": " << describe(r);
        EXPECT_EQ(r.err, "") << name;
        EXPECT_TRUE(r.out.starts_with(statement_of(program(name)))) << name;
    }
}

// --worksheet and its --count are read as the other options are: by any
// prefix the program's own options do not share, the format after "=".
TEST(WorksheetOption, IsReadAsWrittenOut) {
    struct Case {
        std::vector<std::string> abbreviated;
        std::vector<std::string> full;
    };
    const Case cases[] = {
        {{"--w=tex", "--c=2", "2"}, {"--worksheet=latex", "--count=2", "2"}},
        {{"--works", "--co", "3", "--st"}, {"--worksheet", "--count", "3", "--steps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.abbreviated));
        const Result expected = run("rcpprq", c.full, "", 3);
        const Result r = run("rcpprq", c.abbreviated, "", 3);
        ASSERT_EQ(expected.status, 0) << describe(expected);
        EXPECT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(expected.out, r.out));
    }
}

// ---------------------------------------------------------------- "--"

// After "--" every word is a size argument, whatever it looks like; "--"
// itself is none. A word that is no number says so on standard error.
TEST(EndOfOptions, LeavesEveryLaterWordASizeArgument) {
    struct Case {
        std::string_view name;
        std::vector<std::string> args;
        std::vector<std::string> same_as;  // the run these arguments must give
        std::string note;                  // on standard error, after "flpsz: "
    };
    const std::string drawn = " is not a size; each demonstration draws its own size\n";
    const Case cases[] = {
        {"flpsz", {"--", "3"}, {"3"}, ""},
        {"flpsz", {"--", "--seed"}, {"abc"}, "'--seed'" + drawn},  // a word that is no number
        {"flpsz", {"--", "--help"}, {"abc"}, "'--help'" + drawn},
        {"flpsz", {"--", "--", "4"}, {"abc", "4"}, "'--'" + drawn},  // the second "--" is a word
        {"flpsz", {"--"}, {}, ""},
        {"flpsz", {"-3"}, {"2"}, ""},  // one dash: a size
        {"nulaz", {"2", "--", "3"}, {"2", "3"}, ""},
        {"nulaz", {"--seed", "8", "--", "-1", "9"}, {"-1", "9"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + ::testing::PrintToString(c.args));
        const std::string input = returns(program(c.name), 2);
        const bool seeded = c.args[0] == "--seed";
        const Result expected =
            run(c.name, c.same_as, input, seeded ? 8 : 21, runner::default_limit, runner::seeding::clock);
        const Result r = run(c.name, c.args, input, 21, runner::default_limit, runner::seeding::clock);
        ASSERT_EQ(expected.status, 0) << describe(expected);
        EXPECT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, c.note.empty() ? "" : std::string(c.name) + ": " + c.note);
        EXPECT_TRUE(same_bytes(expected.out, r.out));
    }
}

}  // namespace
}  // namespace e2e
