// The options around the size arguments: --help, --version, --seed, usage
// errors and "--".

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
    // Decides the operands that the usage line must show: a single N for square matrices, ROWS
    // COLUMNS for the others.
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
    for (std::string_view part : {"--seed=N", "--handout[=FORMAT]", "--count=N", "--help", "--version",
                                  "Return passes each pause",
                                  "\"Press 'X' Return to stop\""})
        EXPECT_TRUE(contains(help.out, part)) << part << " missing from\n" << help.out;
    // The teacher's own values, under the names the screens give them.
    const bool one = p.identity == Identity::twice || p.identity == Identity::inverse_transpose;
    // If both flags are false, the program has one drawn matrix called A: the scalar and the
    // zero-matrix identities.
    const bool two = p.identity == Identity::sum || p.identity == Identity::difference ||
                     p.identity == Identity::product || p.identity == Identity::inverse_product;
    EXPECT_TRUE(contains(help.out, one ? "--matrix=m=ROWS" : two ? "--matrix=NAME=ROWS" : "--matrix=A=ROWS"))
        << help.out;
    // Checked both ways: the scalar programs must list the option and the others must not.
    EXPECT_EQ(contains(help.out, "--scalar=K"), p.identity == Identity::scalar) << help.out;
    std::string words;  // the lines joined: a phrase may wrap anywhere
    for (char c : help.out)
        if (c != ' ' && c != '\n') words += c;
        else if (!words.empty() && words.back() != ' ') words += ' ';
    // Whole-number programs must point to their fraction partner, whose name ends in q instead of
    // z: flpsz has to say "(flpsq takes fractions)".
    EXPECT_TRUE(contains(words, p.fraction_entries ? "a fraction n/d, kept as typed"
                                                   : "(" + name.substr(0, name.size() - 1) + "q takes fractions)"))
        << help.out;
    // at moves to the character after each newline, so end - at is the width of a line without its
    // newline.
    for (std::size_t at = 0, end; at < help.out.size(); at = end + 1) {
        end = help.out.find('\n', at);
        EXPECT_LE(end - at, 79u) << "a line of --help beyond 79 columns: " << help.out.substr(at, end - at);
    }
    // The prompt that closes the help screen must be absent, and so must three newlines in a row,
    // which are taken as the trace of a cleared screen.
    EXPECT_FALSE(contains(help.out, "Press a key to continue")) << "help screen shown";
    EXPECT_FALSE(contains(help.out, "\n\n\n")) << "screen cleared";
    // Anywhere among the arguments, after a size too.
    EXPECT_EQ(run(name, {"3", "--help"}, input, 5).out, help.out);

    Result version = run(name, {"--version"}, input, 5);
    EXPECT_EQ(version.status, 0) << describe(version);
    EXPECT_EQ(version.err, "");
    // The whole text is compared, so any output of a demonstration before or after the notice
    // would fail here as well.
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

// Pairs faulty command lines with the message each must give. The first faulty option decides:
// --frob or --h before --help is still an error, and no help is printed.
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
        {"abbreviated_seed_bad_value", {"--se=x", "3"}, "invalid seed 'x' (a whole number from 0 to 4294967295)"},
        // Prefixes that several options share, which are named in table order.
        {"ambiguous_s", {"--s", "3"}, "option '--s' is ambiguous; possibilities: '--seed' '--scalar'"},
        {"ambiguous_s_with_value", {"--s=3"}, "option '--s=3' is ambiguous; possibilities: '--seed' '--scalar'"},
        {"ambiguous_h", {"--h"}, "option '--h' is ambiguous; possibilities: '--help' '--handout'"},
        {"ambiguous_h_before_help", {"--h", "--help"}, "option '--h' is ambiguous; possibilities: '--help' '--handout'"},
        {"seed_then_unknown", {"--seed", "5", "--frob"}, "unrecognized option '--frob'"},
    };
    // A seed must be digits alone and fit 32 bits. That is stricter than parse_size, which would
    // read 5 from the words with a leading blank or plus sign and 12 from 12x.
    const std::pair<std::string, std::string> bad_seeds[] = {
        {"empty", ""}, {"negative", "-1"}, {"above_32_bits", "4294967296"},
        {"far_above", "99999999999999999999999"}, {"trailing_letters", "12x"},
        {"leading_blank", " 5"}, {"plus_sign", "+5"}, {"hexadecimal", "0x10"},
    };
    for (const auto& [label, seed] : bad_seeds) {
        const std::string message = "invalid seed '" + seed + "' (a whole number from 0 to 4294967295)";
        // The 3 is a valid size, which leaves the seed as the only fault. The separate word and
        // the joined form must give the same message.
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
    // One whole-number program with a single size and one fraction program with rows and columns,
    // to show that the messages depend on neither.
    for (std::string_view name : {"flpsz", "nulaq"}) {
        const std::string n(name);
        // The input would carry a demonstration, so the empty output checked below shows that none
        // was started.
        const Result r = run(name, c.args, returns(program(name)), 3);
        EXPECT_EQ(r.status, 2) << name << ": " << describe(r);
        EXPECT_EQ(r.out, "") << name;
        // Standard error is compared as a whole, so an additional line fails too.
        EXPECT_EQ(r.err, n + ": " + c.message + "\nTry '" + n + " --help' for more information.\n");
    }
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
    // Each prefix fits one option only: --he rules out --handout and --se rules out --scalar,
    // while the shorter --h and --s are refused in usage_cases(). In the third row the size before
    // --he must have no effect on the help text.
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
    };
    const std::string input = returns(program("flpsz"), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.abbreviated));
        // Both runs get the same input and the same 5, so a difference in output can come only
        // from the way the option is written.
        const Result expected = run("flpsz", c.full, input, 5);
        const Result r = run("flpsz", c.abbreviated, input, 5);
        // The output of the full form is the measure for the abbreviated one, so the test stops if
        // that run fails.
        ASSERT_EQ(expected.status, 0) << describe(expected);
        EXPECT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(expected.out, r.out));
    }
}

// ---------------------------------------------------------------- "--"

// After "--" every word is a size argument, whatever it looks like; "--"
// itself is none.
TEST(EndOfOptions, LeavesEveryLaterWordASizeArgument) {
    struct Case {
        std::string_view name;
        std::vector<std::string> args;
        std::vector<std::string> same_as;  // the run these arguments must give
    };
    // A word without leading digits reads as 0 and leaves the size to be drawn, so --seed after
    // "--" must act like abc. In the row with two "--" two words remain, the wrong number for a
    // square matrix, and the size is drawn again. -3 is pulled up to the minimum of 2, and -1 9
    // becomes 1x5.
    const Case cases[] = {
        {"flpsz", {"--", "3"}, {"3"}},
        {"flpsz", {"--", "--seed"}, {"abc"}},  // a word that is no number
        {"flpsz", {"--", "--help"}, {"abc"}},
        {"flpsz", {"--", "--", "4"}, {"abc", "4"}},  // the second "--" is a word
        {"flpsz", {"--"}, {}},
        {"flpsz", {"-3"}, {"2"}},  // one dash: a size
        {"nulaz", {"2", "--", "3"}, {"2", "3"}},
        {"nulaz", {"--seed", "8", "--", "-1", "9"}, {"-1", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + ::testing::PrintToString(c.args));
        const std::string input = returns(program(c.name), 2);
        // The reference run of this row carries no seed option, so its clock is set to 8 to start
        // from the same number.
        const bool seeded = c.args[0] == "--seed";
        const Result expected =
            run(c.name, c.same_as, input, seeded ? 8 : 21, runner::default_limit, runner::seeding::clock);
        // The clock stays at 21 here, so in the seeded row a match with the reference at 8 has to
        // come from the option.
        const Result r = run(c.name, c.args, input, 21, runner::default_limit, runner::seeding::clock);
        ASSERT_EQ(expected.status, 0) << describe(expected);
        EXPECT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(expected.out, r.out));
    }
}

}  // namespace
}  // namespace e2e
