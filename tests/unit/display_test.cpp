// The bytes of printm in both styles, and of clearscreen.

#include "support.hpp"

namespace {

using namespace rmtest;
using ratmat::style;

// Both styles are tested from one row: the two Printm tests take the same print_case and compare
// one of its texts each. The texts hold all the bytes, with the newline in front and the padding
// at a line's end, so one changed space in a field breaks a row.
struct print_case {
    const char* what;
    owned m;
    std::string fraction_style, integer_style;
};
// GoogleTest finds this function by argument-dependent lookup when it reports a parameter, so it
// has to stay in the namespace of print_case.
void PrintTo(const print_case& c, std::ostream* os) { *os << c.what; }

// A row of 13 entries, the widest the digits of a member below 2^63 make,
// but for its twelfth, -1234567/1234567: 542 characters in the fraction style.
constexpr double widest = -9223372036854774784.0;  // -(2^63 - 1024)
owned widest_row() {
    owned m(1, 13);
    // At index 11 each member has seven digits, one more than its six-character field, so that
    // entry gets no padding. widest is exact because doubles just below 2^63 lie 1024 apart.
    for (int c = 0; c < 13; ++c) m.set(0, c, c == 11 ? fraction{-1234567, 1234567} : fraction{widest, widest});
    return m;
}
std::string widest_text(bool fraction_style) {
    const std::string w = "-9223372036854774784";
    const std::string entry = fraction_style ? " " + w + "/" + w : " " + w;
    std::string text = "\n";
    // Eleven equal entries, the short one and one more make the 13 of widest_row; the text is not
    // derived from that row, so the two must change together.
    for (int c = 0; c < 11; ++c) text += entry;
    return text + (fraction_style ? " -1234567/1234567" : " -1234567") + entry + "\n";
}

// Ten of the widest entries, then 1/1 and -12345678901234568/9876543210987654:
// 471 characters, with the newline, before one more of the widest.
owned filling_row() {
    owned m(1, 13);
    for (int c = 0; c < 13; ++c) m.set(0, c, {widest, widest});
    m.set(0, 10, {1, 1});
    // Both members lie above 2^53, where doubles are 2 apart; they are even, so they are held
    // exactly and print the digits filling_text spells out.
    m.set(0, 11, {-12345678901234568.0, 9876543210987654.0});
    return m;
}
std::string filling_text(bool fraction_style) {
    const std::string w = "-9223372036854774784";
    const std::string entry = fraction_style ? " " + w + "/" + w : " " + w;
    std::string text = "\n";
    for (int c = 0; c < 10; ++c) text += entry;
    // In the fraction style 1/1 takes 1 + 6 + 1 + 6 = 14 characters and the long entry 1 + 18 + 1
    // + 16 = 36. With the newline and ten entries of 42, that is 1 + 420 + 50 = 471.
    text += fraction_style ? "      1/1      -12345678901234568/9876543210987654" : "      1 -12345678901234568";
    return text + entry + "\n";
}

class Printm : public ::testing::TestWithParam<print_case> {};

TEST_P(Printm, FractionStyle) {
    const auto& c = GetParam();
    EXPECT_EQ(capture_stdout([&] { ratmat::printm<style::fraction>(c.m.get()); }), c.fraction_style)
        << c.what;
}

// This style prints numerators, not quotients: 25/3 is expected as 25, not 8.
TEST_P(Printm, IntegerStyle) {
    const auto& c = GetParam();
    EXPECT_EQ(capture_stdout([&] { ratmat::printm<style::integer>(c.m.get()); }), c.integer_style)
        << c.what;
}

// A numerator is right-aligned in six characters after a space, a denominator left-aligned in six
// after the slash, so 1/2 has six spaces before it and five behind. The negative zero is written
// -0.0 because the integer -0 is plain zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Printm,
    ::testing::Values(
        print_case{"one row of two entries",
                   owned{{{1, 2}, {-3, 4}}},
                   "\n      1/2          -3/4     \n",
                   "\n      1     -3\n"},
        print_case{"rows on lines of their own",
                   owned{{{1, 1}, {0, 1}}, {{25, 3}, {-100, 7}}},
                   "\n      1/1           0/1     \n     25/3        -100/7     \n",
                   "\n      1      0\n     25   -100\n"},
        print_case{"entries as stored, not reduced",
                   owned{{{4, 6}, {0, 7}}},
                   "\n      4/6           0/7     \n",
                   "\n      4      0\n"},
        print_case{"a long numerator widens its field",
                   owned{{{-123456, 1}, {5, 6}}},
                   "\n -123456/1           5/6     \n",
                   "\n -123456      5\n"},
        print_case{"a long denominator widens its field",
                   owned{{{1, 1234567}, {5, 6}}},
                   "\n      1/1234567      5/6     \n",
                   "\n      1      5\n"},
        print_case{"the largest members",
                   owned{{{-9007199254740991.0, 9007199254740991.0}}},
                   "\n -9007199254740991/9007199254740991\n",
                   "\n -9007199254740991\n"},
        print_case{"a denominator of 2^64 under a small numerator",
                   owned{{{1, 0x1p64}}},
                   "\n      1/18446744073709551616\n",
                   "\n      1\n"},
        print_case{"a row of the widest entries", widest_row(), widest_text(true), widest_text(false)},
        print_case{"a row one character short of room for the widest entry", filling_row(), filling_text(true),
                   filling_text(false)},
        print_case{"a negative zero keeps its sign",
                   owned{{{-0.0, 1}}, {{0, 1}}},
                   "\n     -0/1     \n      0/1     \n",
                   "\n     -0\n      0\n"}));

TEST(Clearscreen, PrintsThirtyThreeNewlines) {
    EXPECT_EQ(capture_stdout([] { ratmat::clearscreen(); }), std::string(33, '\n'));
}

}  // namespace
