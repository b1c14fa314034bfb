// The real programs under hostile input and output: standard input cut
// anywhere, endless, binary or one very long line; arguments of every odd
// shape; standard output that is closed early or cannot be written.

#include <gtest/gtest.h>

#include <signal.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "shapes.hpp"

namespace hostile {
namespace {

// A program with a fixed size, and the pauses of one of its demonstrations.
struct kind {
    const char* program;
    std::vector<std::string> args;
    int pauses;
};
// Characters one cycle reads: its pauses and the stop prompt.
int per_cycle(const kind& k) { return k.pauses + 1; }

std::string name_of(const kind& k) {
    std::string s = k.program;
    for (const auto& a : k.args) s += "_" + a;
    return s;
}

result start(const kind& k, std::string input, long seed = 1) {
    launch how;
    how.program = k.program;
    how.args = k.args;
    how.input = std::move(input);
    how.seed = seed;
    return run(how);
}

// Input for `cycles` whole demonstrations, the last stop prompt answered x.
std::string cycles_of(const kind& k, int cycles) {
    return std::string(static_cast<std::size_t>(cycles * per_cycle(k)), '\n') + "x";
}

// The first seed whose run of k meets no failure in `cycles` demonstrations:
// the inverse programs stop at a zero pivot under some seeds.
long clean_seed(const kind& k, int cycles) {
    for (long seed = 1; seed <= 1000; ++seed) {
        const result r = start(k, cycles_of(k, cycles), seed);
        if (r.status == 0 && count(r.out, stop_prompt) == static_cast<std::size_t>(cycles)) return seed;
    }
    ADD_FAILURE() << k.program << ": no seed up to 1000 runs " << cycles << " demonstrations";
    return 1;
}

// The first seed under which the program meets no failure in the cycles that
// `characters` newlines pass.
long seed_without_failure(const std::string& program, std::size_t characters) {
    for (long seed = 1; seed <= 1000; ++seed) {
        launch how;
        how.program = program;
        how.input = std::string(characters, '\n');
        how.seed = seed;
        if (run(how).status == 0) return seed;
    }
    ADD_FAILURE() << program << ": no seed up to 1000 runs without a failure";
    return 1;
}

bool one_line(const std::string& text) {
    return text.size() > 1 && text.find('\n') == text.size() - 1;
}

// One zero-matrix, one transpose and one inverse program.
const kind kinds[] = {
    {"nulaz", {"2", "3"}, 3},
    {"flpsz", {"3"}, 5},
    {"rcpprq", {"2"}, 3},
};

class EachKind : public ::testing::TestWithParam<kind> {};

INSTANTIATE_TEST_SUITE_P(Hostile, EachKind, ::testing::ValuesIn(kinds),
                         [](const auto& info) { return name_of(info.param); });

// An x placed at every position of the input in turn: it stops the program
// only where the stop prompt reads it; elsewhere the program runs on until
// its input ends.
TEST_P(EachKind, OnlyAnXReadAtTheStopPromptStops) {
    const kind& k = GetParam();
    const int q = per_cycle(k);
    const int tail = 12 * q;
    const long seed = clean_seed(k, 16);
    for (int at = 1; at <= 3 * q; ++at) {
        std::string input(static_cast<std::size_t>(at + 1 + tail), '\n');
        input[static_cast<std::size_t>(at)] = at % 2 ? 'x' : 'X';
        const result r = start(k, input, seed);
        // Stop prompt c reads character c q (the help screen reads character 0).
        const auto length = static_cast<int>(input.size());
        const int expected = at % q == 0 ? at / q : (length + q - 1) / q;
        ASSERT_EQ(r.status, 0) << "x at " << at << ": " << r.describe();
        EXPECT_EQ(static_cast<int>(count(r.out, stop_prompt)), expected) << "x at " << at;
    }
}

// Input for two demonstrations, cut after every character: the program ends
// every time with status 0, after one demonstration while its first stop
// prompt meets the end of input, after two once it does not.
TEST_P(EachKind, EndsWhereverItsInputIsCut) {
    const kind& k = GetParam();
    const int q = per_cycle(k);
    const std::string full = std::string(static_cast<std::size_t>(2 * q), '\n') + "x\n";
    const long seed = clean_seed(k, 2);
    const result one = start(k, "", seed);
    const result two = start(k, full, seed);
    ASSERT_EQ(one.status, 0) << one.describe();
    ASSERT_EQ(two.status, 0) << two.describe();
    ASSERT_EQ(count(one.out, stop_prompt), 1u);
    ASSERT_EQ(count(two.out, stop_prompt), 2u);
    ASSERT_TRUE(two.out.starts_with(one.out));

    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        const result r = start(k, full.substr(0, cut), seed);
        ASSERT_FALSE(r.timed_out) << "cut after " << cut << ": " << r.describe();
        EXPECT_EQ(r.status, 0) << "cut after " << cut << ": " << r.describe();
        EXPECT_EQ(r.out, cut <= static_cast<std::size_t>(q) ? one.out : two.out) << "cut after " << cut;
    }
}

// The same cuts on a run that meets a zero pivot: the failure path ends the
// program with status 1 and the same output, whatever input is left.
TEST(FailurePath, EndsWithStatusOneWhereverItsInputIsCut) {
    const kind k{"rcpprq", {"2"}, 3};
    long seed = 0;
    result reference;
    for (long s = 1; s <= 3000 && seed == 0; ++s) {
        reference = start(k, "", s);
        if (reference.status == 1) seed = s;
    }
    ASSERT_NE(seed, 0) << "no seed up to 3000 meets a zero pivot";
    ASSERT_TRUE(reference.out.ends_with(pivot_stop)) << reference.describe();

    const std::string full = std::string(static_cast<std::size_t>(2 * per_cycle(k)), '\n') + "x\n";
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        const result r = start(k, full.substr(0, cut), seed);
        ASSERT_FALSE(r.timed_out) << "cut after " << cut << ": " << r.describe();
        EXPECT_EQ(r.status, 1) << "cut after " << cut << ": " << r.describe();
        EXPECT_EQ(r.out, reference.out) << "cut after " << cut;
    }
}

// One line of 20000 bytes, no newline in it: every byte value but the
// newline, x and X at many pauses, and NUL, 0xFF, CR, Ctrl-Z and others at the
// stop prompts. Each byte passes exactly one pause, so the program shows one
// demonstration per q bytes and ends at the end of input.
class LongInput : public ::testing::Test {
protected:
    static inline const kind k{"nulmz", {"1"}, 3};
    static constexpr int length = 20000;

    static std::string line() {
        const int q = per_cycle(k);
        std::mt19937 random(20240607);
        std::uniform_int_distribution<int> any(0, 255);
        const std::string at_prompt("\0\xff\r\x1a\x04y\x80 ", 8);
        std::string s(static_cast<std::size_t>(length), ' ');
        for (int i = 0; i < length; ++i) {
            char c;
            if (i > 0 && i % q == 0) {
                c = at_prompt[static_cast<std::size_t>(i / q) % at_prompt.size()];
            } else if (i % 5 == 1) {
                c = i % 2 ? 'x' : 'X';
            } else {
                do c = static_cast<char>(any(random));
                while (c == '\n' || c == 'x' || c == 'X');
            }
            s[static_cast<std::size_t>(i)] = c;
        }
        return s;
    }
};

TEST_F(LongInput, EachByteIsOnePause) {
    const std::string input = line();
    const result r = start(k, input);
    ASSERT_EQ(r.status, 0) << r.describe();
    const int q = per_cycle(k);
    EXPECT_EQ(static_cast<int>(count(r.out, stop_prompt)), (length + q - 1) / q);
    EXPECT_TRUE(r.out.ends_with(stop_prompt));
}

TEST_F(LongInput, AnXAtAStopPromptStopsThere) {
    std::string input = line();
    const int q = per_cycle(k);
    const int stop = 1234;
    input[static_cast<std::size_t>(stop * q)] = 'X';
    const result r = start(k, input);
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(static_cast<int>(count(r.out, stop_prompt)), stop);
}

// Arguments and the sizes they give. A size of 0 x 0 means none is taken: the
// sizes are drawn, exactly as without arguments.
struct argument_case {
    const char* program;
    std::vector<std::string> args;
    shape size;
};

const argument_case argument_cases[] = {
    {"flpsz", {"3"}, {3, 3}},
    {"flpsz", {"7"}, {4, 4}},
    {"flpsz", {"-3"}, {2, 2}},
    {"flpsz", {"1"}, {2, 2}},
    {"flpsz", {"99999999999"}, {4, 4}},
    {"flpsz", {"-99999999999"}, {2, 2}},
    {"flpsz", {"999999999999999999999999999999"}, {4, 4}},
    {"flpsz", {"18446744073709551619"}, {4, 4}},
    {"flpsz", {"-9223372036854775809"}, {2, 2}},
    {"flpsz", {"2147483648"}, {4, 4}},
    {"flpsz", {"-2147483649"}, {2, 2}},
    {"flpsz", {"+3"}, {3, 3}},
    {"flpsz", {"3abc"}, {3, 3}},
    {"flpsz", {"  3"}, {3, 3}},
    {"flpsz", {"\t4"}, {4, 4}},
    {"flpsz", {"00003"}, {3, 3}},
    {"flpsz", {"1e3"}, {2, 2}},
    {"flpsz", {"0x10"}, {}},
    {"flpsz", {"0"}, {}},
    {"flpsz", {"abc"}, {}},
    {"flpsz", {""}, {}},
    {"flpsz", {"   "}, {}},
    {"flpsz", {"-"}, {}},
    {"flpsz", {"+-3"}, {}},
    {"flpsz", {"- 3"}, {}},
    {"flpsz", {"2", "3"}, {}},
    {"flpsz", {"3", "3", "3"}, {}},
    {"rcpprq", {"4"}, {3, 3}},
    {"rcpprq", {"99999999999"}, {3, 3}},
    {"rcpprq", {"-99999999999"}, {2, 2}},
    {"rcpprq", {"1e3"}, {2, 2}},
    {"nulmz", {"5"}, {5, 5}},
    {"nulmz", {"99999999999"}, {5, 5}},
    {"nulmz", {"-99999999999"}, {1, 1}},
    {"nulmz", {"1e3"}, {1, 1}},
    {"nulmz", {"0"}, {}},
    {"nulmz", {"0x10"}, {}},
    {"nulaz", {"2", "3"}, {2, 3}},
    {"nulaz", {"9", "-1"}, {5, 1}},
    {"nulaz", {"99999999999", "-99999999999"}, {5, 1}},
    {"nulaz", {"+3", "3abc"}, {3, 3}},
    {"nulaz", {" 1", "1e3"}, {1, 1}},
    {"nulaz", {"0x10", "2"}, {}},
    {"nulaz", {"2", "0"}, {}},
    {"nulaz", {"2", ""}, {}},
    {"nulaz", {"", "3"}, {}},
    {"nulaz", {"2"}, {}},
    {"nulaz", {"2", "3", "4"}, {}},
    {"nulaz", {"abc", "def"}, {}},
};

// Pauses per demonstration of the programs in the table.
int pauses_of(std::string_view program) { return program == "flpsz" ? 5 : 3; }

TEST(Arguments, GiveTheSizesOfTheTable) {
    constexpr int cycles = 3;
    for (const argument_case& c : argument_cases) {
        const kind k{c.program, c.args, pauses_of(c.program)};
        const std::string input = cycles_of(k, cycles);
        const long seed = clean_seed(k, cycles);
        const result r = start(k, input, seed);
        std::string label = c.program;
        for (const auto& a : c.args) label += " \"" + a + "\"";
        ASSERT_EQ(r.status, 0) << label << ": " << r.describe();
        const std::vector<shape> sizes = shown_sizes(r.out);
        ASSERT_EQ(sizes.size(), static_cast<std::size_t>(cycles)) << label;
        if (c.size.rows != 0) {
            for (const shape& s : sizes)
                EXPECT_EQ(s, c.size) << label << ": shown " << s.rows << "x" << s.columns;
        } else {
            const result drawn = start({c.program, {}, k.pauses}, input, seed);
            EXPECT_EQ(r.out, drawn.out) << label << ": not the sizes drawn without arguments";
        }
    }
}

// Without arguments the sizes are drawn anew in every cycle, within the rule's
// random range (5 is never drawn).
TEST(Arguments, NoneGivesDrawnSizesInTheRandomRange) {
    struct range {
        const char* program;
        std::set<int> sizes;
    };
    const range ranges[] = {{"flpsz", {2, 3, 4}}, {"rcpprq", {2, 3}}, {"nulmz", {1, 2, 3, 4}}, {"nulaz", {1, 2, 3, 4}}};
    constexpr int cycles = 20;
    for (const range& g : ranges) {
        const kind k{g.program, {}, pauses_of(g.program)};
        const result r = start(k, cycles_of(k, cycles), clean_seed(k, cycles));
        ASSERT_EQ(r.status, 0) << g.program << ": " << r.describe();
        const std::vector<shape> sizes = shown_sizes(r.out);
        ASSERT_EQ(sizes.size(), static_cast<std::size_t>(cycles)) << g.program;
        std::set<int> seen;
        for (const shape& s : sizes) {
            EXPECT_TRUE(g.sizes.contains(s.rows) && g.sizes.contains(s.columns))
                << g.program << ": drew " << s.rows << "x" << s.columns;
            seen.insert(s.rows);
        }
        EXPECT_GT(seen.size(), 1u) << g.program << ": the same size in all " << cycles << " cycles";
    }
}

// Standard output whose reader goes away after 100 bytes, standard input that
// never ends: the program ends at once, killed by SIGPIPE as a shell pipeline
// would have it, or, where SIGPIPE is ignored, with status 1 and one line on
// standard error at its next pause. The seed keeps the inverse programs off
// their zero-pivot stop for 300 characters of input, at least 50
// demonstrations: more output than the pipe holds, so the program is still
// running when the reader goes.
TEST(ClosedOutput, EndsPromptly) {
    for (const std::string& program : runner::programs()) {
        const long seed = seed_without_failure(program, 300);
        for (bool ignored : {false, true}) {
            launch how;
            how.program = program;
            how.seed = seed;
            how.endless_input = true;
            how.out = output::closed_after;
            how.close_after = 100;
            how.ignore_sigpipe = ignored;
            const result r = run(how);
            ASSERT_FALSE(r.timed_out) << program << ": " << r.describe();
            if (ignored) {
                EXPECT_EQ(r.status, 1) << program << " with SIGPIPE ignored: " << r.describe();
                EXPECT_TRUE(one_line(r.err)) << program << ": stderr \"" << r.err << "\"";
            } else {
                EXPECT_EQ(r.signal, SIGPIPE) << program << ": " << r.describe();
            }
        }
    }
}

// Standard output that cannot be written (/dev/full): status 1 and one line
// on standard error at the first pause, with endless input and with none.
TEST(UnwritableOutput, EndsWithStatusOneAndOneLine) {
    for (const std::string& program : runner::programs()) {
        for (bool endless : {true, false}) {
            launch how;
            how.program = program;
            how.seed = 1;
            how.endless_input = endless;
            how.out = output::full;
            const result r = run(how);
            ASSERT_FALSE(r.timed_out) << program << ": " << r.describe();
            EXPECT_EQ(r.status, 1) << program << (endless ? " with endless input: " : " without input: ")
                                   << r.describe();
            EXPECT_TRUE(one_line(r.err)) << program << ": stderr \"" << r.err << "\"";
        }
    }
}

}  // namespace
}  // namespace hostile
