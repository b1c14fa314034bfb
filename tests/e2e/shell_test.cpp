// The shell around every demonstration: help screen, size rules, pauses, the
// stop prompt, end of input, and the seeding.

#include <algorithm>
#include <cctype>
#include <set>

#include "common.hpp"

namespace e2e {
namespace {

// Number of clears: runs of at least 33 newlines.
int clears(std::string_view out) {
    int n = 0, run = 0;
    for (char c : out) {
        if (c == '\n') {
            if (++run == 33) ++n;
        } else {
            run = 0;
        }
    }
    return n;
}

// A seed whose model run under this input ends normally after `cycles`
// demonstrations; the inverse programs can otherwise stop at a zero pivot.
long complete_seed(std::string_view name, const std::vector<std::string>& args,
                   std::string_view input, std::size_t cycles) {
    return seed_where(name, args, input, [&](const Expected& e) {
        return e.status == 0 && e.inputs.size() == cycles;
    });
}

std::vector<std::string> names() {
    std::vector<std::string> v;
    for (const auto& p : programs()) v.emplace_back(p.name);
    return v;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// ---------------------------------------------------------------- help screen

class HelpScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(HelpScreen, FitsTheTablesAndEndsBeforeTheFirstClear) {
    const Program& p = program(GetParam());
    Result r = run(p.name, {}, "", 7);
    ASSERT_FALSE(r.timed_out) << describe(r);
    auto lines = help_lines(p, r.out);
    ASSERT_TRUE(lines) << same_bytes(help_screen(p, HelpLines{}), r.out).message();
    std::string help = help_screen(p, *lines);
    ASSERT_TRUE(std::string_view(r.out).starts_with(help));
    // The first demonstration begins with its clear, straight after the help.
    EXPECT_EQ(r.out.substr(help.size(), 33), clear);

    // The project's own two lines: one line each, the second 50 characters.
    auto printable = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
    };
    EXPECT_TRUE(printable(lines->credit)) << lines->credit;
    EXPECT_NE(lines->credit.find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(lines->distribution.size(), 50u) << '"' << lines->distribution << '"';
    EXPECT_TRUE(printable(lines->distribution));
    EXPECT_NE(lines->distribution.find_first_not_of(' '), std::string::npos);

    // The same wording in every program: the shell's.
    Result first = run("flpsz", {}, "", 7);
    auto shared = help_lines(program("flpsz"), first.out);
    ASSERT_TRUE(shared);
    EXPECT_EQ(lines->credit, shared->credit);
    EXPECT_EQ(lines->distribution, shared->distribution);
}

INSTANTIATE_TEST_SUITE_P(Programs, HelpScreen, ::testing::ValuesIn(names()), test_name);

// Four programs, one of each size rule, against the tables' own widths: text 3
// is 50 characters, text 4 48 (49 with the longest titles), the size line 48.
TEST(HelpScreenLines, KeepTheirWidths) {
    struct Case {
        std::string_view name;
        std::size_t underline;
        std::vector<std::string_view> examples;  // texts 8 to 11 without their blanks
    };
    const Case cases[] = {
        {"flpsz", 49, {"ex : \"flpsz.exe 2\" -> mA 2x2", "\"flpsz.exe 3\" -> mA 3x3", "\"flpsz.exe 4\" -> mA 4x4", ""}},
        {"rcpprq", 48, {"ex : \"rcpprq.exe 2\" -> mA 2x2", "\"rcpprq.exe 3\" -> mA 3x3", "", ""}},
        {"nulmz", 48, {"ex : \"nulmz.exe 2\" -> 2x2", "\"nulmz.exe 1\" -> 1x1", "\"nulmz.exe 4\" -> 4x4", "\"nulmz.exe 5\" -> 5x5"}},
        {"nulaz", 48, {"ex : \"nulaz.exe 2 3\" -> 2x3", "\"nulaz.exe 1 5\" -> 1x5", "\"nulaz.exe 4 2\" -> 4x2", "\"nulaz.exe 5 5\" -> 5x5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        Result r = run(c.name, {}, "", 3);
        auto lines = help_lines(program(c.name), r.out);
        ASSERT_TRUE(lines);
        std::string help = help_screen(program(c.name), *lines);
        std::vector<std::string> line;
        for (std::size_t at = 1, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1)
            line.push_back(help.substr(at, end - at));
        line.push_back(help.substr(help.rfind('\n') + 1));
        // 0 credit, 1 empty, 2 blanks, 3 title, 4 underline, 5 empty, 6 size,
        // 7 empty, 8 first example, 9 empty, 10 "You can choose", 11 empty,
        // 12 to 15 the other examples
        ASSERT_GE(line.size(), 16u);
        EXPECT_EQ(line[1], "");
        EXPECT_EQ(line[2], std::string(50, ' '));
        EXPECT_EQ(line[3].size(), 50u);
        EXPECT_EQ(line[4].size(), c.underline);
        EXPECT_EQ(line[4].find_first_not_of(" *"), std::string::npos);
        EXPECT_EQ(line[5], "");
        EXPECT_EQ(line[6].size(), 48u);
        EXPECT_EQ(line[8].size(), 46u);
        EXPECT_EQ(line[10], " You can choose the size :" + std::string(22, ' '));
        for (std::size_t i = 0; i < 4; ++i) {
            std::string_view l = line[12 + i];
            if (c.examples[i].empty()) {
                EXPECT_EQ(l, std::string(50, ' '));
            } else {
                EXPECT_EQ(l.size(), 48u) << l;
                EXPECT_NE(l.find(c.examples[i]), std::string_view::npos) << l;
            }
        }
        EXPECT_TRUE(help.ends_with("\n Press a key to continue" + std::string(26, ' ') + "\n" +
                                   std::string(50, ' ')));
    }
}

TEST(HelpScreenPause, WaitsForAKeyBeforeTheFirstScreen) {
    Session s("nulaz", {"2", "3"}, 11);
    ASSERT_TRUE(s.await_tail("\n Press a key to continue" + std::string(26, ' ') + "\n" +
                             std::string(50, ' ')))
        << s.output();
    EXPECT_TRUE(s.quiet_for(300ms)) << "printed on before a key was pressed";
    s.send("\n");
    // The first screen ends with m0, before its pause.
    ASSERT_TRUE(s.await_tail(std::string(54, ' ') + "m0 :" + printm(Arith::zero(2, 3), false)));
    EXPECT_TRUE(s.quiet_for(300ms)) << "did not wait at the first pause";
    s.send("\n\n\n");
    ASSERT_TRUE(s.await_tail(stop_prompt));
    EXPECT_TRUE(s.quiet_for(300ms)) << "did not wait at the stop prompt";
    s.send("X\n");
    EXPECT_EQ(s.await_exit(), 0);
}

// ---------------------------------------------------------------- size rules

struct SizeCase {
    std::string_view name;
    std::vector<std::string> args;
    std::optional<Dims> dims;  // nothing: a size drawn in every cycle
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
    for (const auto& a : c.args) *os << " \"" << a << '"';
}

// The program and its arguments as a test name: flpsz_minus3, nulaz_2_blank.
std::string size_case_name(const ::testing::TestParamInfo<SizeCase>& info) {
    std::string s(info.param.name);
    if (info.param.args.empty()) s += "_none";
    for (const auto& a : info.param.args) {
        s += a.empty() ? "_empty" : "_";
        for (char c : a) {
            if (std::isalnum(static_cast<unsigned char>(c))) s += c;
            else s += c == '-' ? "minus" : c == '+' ? "plus" : c == ' ' ? "blank" : "x";
        }
    }
    return s;
}

class SizeRules : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeRules, GiveTheDimensionsOfEveryCycle) {
    const SizeCase& c = GetParam();
    const Program& p = program(c.name);
    constexpr std::size_t cycles = 3;
    const std::string input = returns(p, cycles);
    // For drawn sizes, a seed whose three sizes are not all the same.
    long seed = seed_where(c.name, c.args, input, [&](const Expected& e) {
        if (e.status != 0 || e.inputs.size() != cycles) return false;
        if (c.dims) return true;
        return !std::all_of(e.inputs.begin(), e.inputs.end(),
                            [&](const Inputs& in) { return in.dims == e.inputs[0].dims; });
    });
    ASSERT_GT(seed, 0);
    Checked run = check(c.name, c.args, seed, input);
    EXPECT_TRUE(run.matches());
    auto shown = parse(run.actual.out);
    for (std::size_t cycle = 0; cycle < cycles; ++cycle) {
        const Shown* first = first_matrix(shown, static_cast<int>(cycle));
        ASSERT_NE(first, nullptr);
        Dims want = c.dims ? *c.dims : run.expected.inputs[cycle].dims;
        EXPECT_EQ(first->dims().rows, want.rows) << "cycle " << cycle;
        EXPECT_EQ(first->dims().cols, want.cols) << "cycle " << cycle;
    }
}

const std::string big = "99999999999";
const std::string minus_big = "-99999999999";

INSTANTIATE_TEST_SUITE_P(
    Table, SizeRules,
    ::testing::Values(
        SizeCase{"flpsz", {"3"}, Dims{3, 3}}, SizeCase{"flpsz", {"7"}, Dims{4, 4}},
        SizeCase{"flpsz", {"-3"}, Dims{2, 2}}, SizeCase{"flpsz", {"1"}, Dims{2, 2}},
        SizeCase{"flpsz", {big}, Dims{4, 4}}, SizeCase{"flpsz", {minus_big}, Dims{2, 2}},
        SizeCase{"flpsz", {"2147483648"}, Dims{4, 4}}, SizeCase{"flpsz", {"-2147483649"}, Dims{2, 2}},
        SizeCase{"nulaz", {"4294967296", "2"}, Dims{5, 2}},
        SizeCase{"flpsz", {" +3"}, Dims{3, 3}}, SizeCase{"flpsz", {"3x"}, Dims{3, 3}},
        SizeCase{"flpsz", {"0"}, {}}, SizeCase{"flpsz", {"abc"}, {}}, SizeCase{"flpsz", {""}, {}},
        SizeCase{"flpsz", {"2", "3"}, {}}, SizeCase{"flpsz", {}, {}},
        SizeCase{"rcpprq", {"4"}, Dims{3, 3}}, SizeCase{"rcpprq", {"2"}, Dims{2, 2}},
        SizeCase{"rcpprq", {big}, Dims{3, 3}}, SizeCase{"rcpprq", {"0"}, {}},
        SizeCase{"flprcpz", {"9"}, Dims{4, 4}}, SizeCase{"rcpprz", {"-1"}, Dims{2, 2}},
        SizeCase{"nulmz", {"5"}, Dims{5, 5}}, SizeCase{"nulmz", {"1"}, Dims{1, 1}},
        SizeCase{"nulmq", {big}, Dims{5, 5}}, SizeCase{"nulmz", {minus_big}, Dims{1, 1}},
        SizeCase{"nulmz", {"0"}, {}}, SizeCase{"nulmz", {"3", "3"}, {}},
        SizeCase{"nulaz", {"2", "3"}, Dims{2, 3}}, SizeCase{"nulaz", {"9", "-1"}, Dims{5, 1}},
        SizeCase{"nulsq", {"1", "5"}, Dims{1, 5}}, SizeCase{"nulnz", {big, minus_big}, Dims{5, 1}},
        SizeCase{"nulaz", {"2", "0"}, {}}, SizeCase{"nulaz", {"x", "3"}, {}},
        SizeCase{"nulaz", {"2"}, {}}, SizeCase{"nulaz", {"2", "3", "4"}, {}}),
    size_case_name);

// ---------------------------------------------------------------- size words

struct SizeWord {
    std::string label;
    std::string_view name;
    std::vector<std::string> args;
    std::vector<std::string> same_as;  // arguments that give the same run
    std::string note;                  // the line on standard error after "NAME: "
};

class SizeWords : public ::testing::TestWithParam<SizeWord> {};

// Size arguments that give no size, or a size otherwise than as typed: the
// run is the one of arguments that give it plainly, byte for byte on
// standard output, and standard error says once, over two demonstrations,
// what became of them.
TEST_P(SizeWords, SayOnceWhatBecameOfThem) {
    const SizeWord& c = GetParam();
    const std::string input = returns(program(c.name), 2);
    const Result r = run(c.name, c.args, input, 31);
    const Result same = run(c.name, c.same_as, input, 31);
    ASSERT_EQ(same.status, 0) << describe(same);
    EXPECT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(same_bytes(same.out, r.out));
    EXPECT_EQ(r.err, c.note.empty() ? "" : std::string(c.name) + ": " + c.note + "\n");
}

const std::string drawn = "each demonstration draws its own size";
const std::vector<std::string> given_ab{"--matrix", "A=1 2; 3 4", "--matrix", "B=0 1; 1 0"};

std::vector<std::string> with(std::vector<std::string> v, const std::vector<std::string>& more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SizeWords,
    ::testing::Values(
        SizeWord{"word", "flpsz", {"abc"}, {}, "'abc' is not a size; " + drawn},
        SizeWord{"empty", "flpsz", {""}, {}, "'' is not a size; " + drawn},
        SizeWord{"word_first", "flpsz", {"abc", "3"}, {}, "'abc' is not a size; " + drawn},
        SizeWord{"word_of_two", "nulaz", {"2", "x"}, {}, "'x' is not a size; " + drawn},
        SizeWord{"word_quoted", "flpsq", {"a\nb\033"}, {}, "'a\\nb\\033' is not a size; " + drawn},
        SizeWord{"dash_h", "flpsz", {"-h"}, {}, "'-h' is not a size; " + drawn + "; did you mean --help?"},
        SizeWord{"dash_question", "nulmq", {"-?"}, {}, "'-?' is not a size; " + drawn + "; did you mean --help?"},
        SizeWord{"dash_v", "flptz", {"-v"}, {}, "'-v' is not a size; " + drawn + "; did you mean --version?"},
        SizeWord{"dash_capital_v", "flptz", {"-V"}, {}, "'-V' is not a size; " + drawn + "; did you mean --version?"},
        SizeWord{"dash_seed", "flpsz", {"-seed=3"}, {}, "'-seed=3' is not a size; " + drawn + "; did you mean --seed?"},
        SizeWord{"dash_own_scalar", "flpkz", {"-scalar"}, {},
                 "'-scalar' is not a size; " + drawn + "; did you mean --scalar?"},
        SizeWord{"dash_other_scalar", "flpsz", {"-scalar"}, {}, "'-scalar' is not a size; " + drawn},
        SizeWord{"format_after_handout", "flpsq", {"--handout", "latex", "3"}, {"--handout", "abc", "3"},
                 "'latex' is not a size; " + drawn + "; write --handout=latex"},
        SizeWord{"format_after_abbreviation", "nulaz", {"--hand", "md"}, {"--handout"},
                 "'md' is not a size; " + drawn + "; write --handout=md"},
        SizeWord{"format_elsewhere", "flpsz", {"--handout", "3", "tex"}, {"--handout"},
                 "'tex' is not a size; " + drawn},
        SizeWord{"two_for_one", "flpsz", {"2", "3"}, {}, "2 size arguments, where flpsz takes one; " + drawn},
        SizeWord{"one_for_two", "nulaz", {"3"}, {}, "1 size argument, where nulaz takes two; " + drawn},
        SizeWord{"three_for_two", "nulsq", {"2", "3", "4"}, {}, "3 size arguments, where nulsq takes two; " + drawn},
        SizeWord{"zero", "flpsz", {"0"}, {}, "'0' gives no size; " + drawn},
        SizeWord{"minus_zero", "nulmz", {"-0"}, {}, "'-0' gives no size; " + drawn},
        SizeWord{"zero_of_two", "nulaz", {"2", "0"}, {}, "'0' gives no size; " + drawn},
        SizeWord{"read_in_part", "flpsz", {"3x"}, {"3"}, "'3x' is read as 3"},
        SizeWord{"read_in_part_clamped", "flppq", {"9x"}, {"4"}, "'9x' is read as 9"},
        SizeWord{"read_in_part_of_two", "nulaz", {"2", "3.5"}, {"2", "3"}, "'3.5' is read as 3"},
        SizeWord{"given_matrices", "flpsz", with(given_ab, {"x"}), given_ab,
                 "'x' is not a size; the size is that of the given matrices"},
        SizeWord{"given_matrices_two", "flpsz", with(given_ab, {"2", "2"}), given_ab,
                 "2 size arguments, where flpsz takes one; the size is that of the given matrices"},
        // Sizes as typed say nothing, clamped or not.
        SizeWord{"plain", "flpsz", {"3"}, {"3"}, ""},
        SizeWord{"clamped", "flpsz", {"7"}, {"4"}, ""},
        SizeWord{"negative", "flpsz", {"-3"}, {"2"}, ""},
        SizeWord{"signed_with_blanks", "flpsz", {" +3"}, {"3"}, ""},
        SizeWord{"none", "nulaz", {}, {}, ""}),
    [](const auto& info) { return info.param.label; });

// Drawn sizes over many cycles: exactly those of the generator's sequence,
// every possible size met, and never 5.
TEST(RandomSizes, FollowTheGeneratorAndNeverReachFive) {
    struct Case {
        std::string_view name;
        int cycles;
        std::set<int> sizes;  // of each dimension
    };
    const Case cases[] = {
        {"flpsz", 150, {2, 3, 4}},
        {"rcpprq", 12, {2, 3}},
        {"nulmz", 150, {1, 2, 3, 4}},
        {"nulaz", 150, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const Program& p = program(c.name);
        std::string input = returns(p, c.cycles);
        long seed = complete_seed(c.name, {}, input, static_cast<std::size_t>(c.cycles));
        ASSERT_GT(seed, 0);
        Checked r = check(c.name, {}, seed, input);
        EXPECT_TRUE(r.matches());
        auto shown = parse(r.actual.out);
        std::set<int> rows, cols;
        for (int cycle = 0; cycle < c.cycles; ++cycle) {
            const Shown* first = first_matrix(shown, cycle);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->dims(), r.expected.inputs[static_cast<std::size_t>(cycle)].dims);
            rows.insert(first->dims().rows);
            cols.insert(first->dims().cols);
        }
        if (c.cycles >= 100) {
            EXPECT_EQ(rows, c.sizes);
            EXPECT_EQ(cols, c.sizes);
        }
        EXPECT_FALSE(rows.contains(5));
        EXPECT_FALSE(cols.contains(5));
    }
}

// ---------------------------------------------------------------- pauses

struct PauseInput {
    std::string_view what;
    int stop_prompts_seen;   // 1: the X reached the stop prompt; 0: more cycles followed
    std::string (*make)(int pauses);
};

const PauseInput pause_inputs[] = {
    // Return at the help screen and at every pause, then X at the stop prompt.
    {"Returns", 1, [](int n) { return std::string(static_cast<std::size_t>(n) + 1, '\n') + "x" + std::string(40, '\n'); }},
    // One line of as many letters as there are pauses passes the help screen and them all.
    {"OneLine", 1, [](int n) { return std::string(static_cast<std::size_t>(n), 'a') + "\nX" + std::string(40, '\n'); }},
    // One Return short: the X is taken by the last pause and does not stop.
    {"XAtAPause", 0, [](int n) { return n == 0 ? std::string() : std::string(static_cast<std::size_t>(n), '\n') + "x" + std::string(40, '\n'); }},
    // One Return too many: the stop prompt takes it and a new cycle begins.
    {"ReturnAtTheStop", 0, [](int n) { return std::string(static_cast<std::size_t>(n) + 2, '\n') + "X" + std::string(40, '\n'); }},
};

class Pauses : public ::testing::TestWithParam<std::string> {};

TEST_P(Pauses, TakeOneCharacterEach) {
    const Program& p = program(GetParam());
    const std::vector<std::string> args =
        p.rule == SizeRule::rows_cols_1_5 ? std::vector<std::string>{"2", "3"} : std::vector<std::string>{"2"};
    for (const PauseInput& in : pause_inputs) {
        SCOPED_TRACE(std::string(in.what));
        std::string input = in.make(p.pauses());
        if (input.empty()) continue;
        long seed = seed_where(p.name, args, input, [](const Expected& e) {
            return e.status == 0 && e.stopped_at.empty();
        });
        ASSERT_GT(seed, 0);
        Checked r = check(p.name, args, seed, input);
        EXPECT_TRUE(r.matches());
        EXPECT_EQ(r.actual.status, 0);
        int prompts = count(r.actual.out, stop_prompt);
        if (in.stop_prompts_seen == 1) {
            EXPECT_EQ(prompts, 1);
            EXPECT_EQ(clears(r.actual.out), p.screens());
            EXPECT_TRUE(r.actual.out.ends_with(stop_prompt));
        } else {
            EXPECT_GT(prompts, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Pauses, ::testing::ValuesIn(names()), test_name);

// ---------------------------------------------------------------- end of input

class EndOfInput : public ::testing::TestWithParam<std::string> {};

// Input that ends at the help screen, at the first pause, or at the stop
// prompt: one whole demonstration, the stop prompt, and status 0.
TEST_P(EndOfInput, EndsTheProgramAfterOneDemonstration) {
    const Program& p = program(GetParam());
    const std::vector<std::string> args =
        p.rule == SizeRule::rows_cols_1_5 ? std::vector<std::string>{"3", "2"} : std::vector<std::string>{"3"};
    long seed = complete_seed(p.name, args, "", 1);
    ASSERT_GT(seed, 0);
    std::string reference;
    for (std::size_t given : {std::size_t{0}, std::size_t{1}, static_cast<std::size_t>(p.pauses()) + 1}) {
        SCOPED_TRACE("characters given: " + std::to_string(given));
        Checked r = check(p.name, args, seed, std::string(given, '\n'));
        EXPECT_TRUE(r.matches());
        EXPECT_EQ(r.actual.status, 0);
        EXPECT_EQ(count(r.actual.out, stop_prompt), 1);
        EXPECT_TRUE(r.actual.out.ends_with(stop_prompt));
        // Pauses print nothing, so where the input ends does not show.
        if (reference.empty()) reference = r.actual.out;
        EXPECT_TRUE(same_bytes(reference, r.actual.out));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EndOfInput, ::testing::ValuesIn(names()), test_name);

// ---------------------------------------------------------------- seeding

// The clock seeds the generator: the time stand-in is preloaded.
TEST(Seeding, TheSameSecondGivesTheSameTranscript) {
    if (!runner::clock_seeding_available()) GTEST_SKIP() << "the clock cannot be fixed under a launcher";
    constexpr auto clock = runner::seeding::clock;
    for (const auto& p : programs()) {
        SCOPED_TRACE(std::string(p.name));
        std::string input = returns(p, 4);
        Result one = run(p.name, {}, input, 1234567, runner::default_limit, clock);
        Result two = run(p.name, {}, input, 1234567, runner::default_limit, clock);
        Result other = run(p.name, {}, input, 1234568, runner::default_limit, clock);
        EXPECT_TRUE(same_bytes(one.out, two.out));
        EXPECT_EQ(one.status, two.status);
        EXPECT_NE(one.out, other.out);
        // --seed N is the clock at time N.
        Result option = run(p.name, {}, input, 1234567);
        EXPECT_TRUE(same_bytes(one.out, option.out));
        EXPECT_EQ(one.status, option.status);
        Checked model = check(p.name, {}, 1234567, input);
        EXPECT_TRUE(model.matches());
    }
}

}  // namespace
}  // namespace e2e
