// The bytes of printm in both styles, and of clearscreen.

#include "support.hpp"

namespace {

using namespace rmtest;
using ratmat::style;

// One matrix with its expected output in both styles, so that the two tests share a single list of
// cases.
struct print_case {
    const char* what;
    owned m;
    std::string fraction_style, integer_style;
};
// GoogleTest finds this overload by argument type and prints the case by its text instead of
// dumping the object's bytes.
void PrintTo(const print_case& c, std::ostream* os) { *os << c.what; }

class Printm : public ::testing::TestWithParam<print_case> {};

TEST_P(Printm, FractionStyle) {
    const auto& c = GetParam();
    // The style is a template argument, so each style needs a test body of its own.
    EXPECT_EQ(capture_stdout([&] { ratmat::printm<style::fraction>(c.m.get()); }), c.fraction_style)
        << c.what;
}

TEST_P(Printm, IntegerStyle) {
    const auto& c = GetParam();
    EXPECT_EQ(capture_stdout([&] { ratmat::printm<style::integer>(c.m.get()); }), c.integer_style)
        << c.what;
}

// In the expected text a newline comes first and another ends each row. A numerator is a space and
// a field of 6, right-aligned; in fraction style a slash follows and the denominator is padded on
// the right to 6. Longer members widen their field and are not cut. Integer style shows the
// numerator alone, so 25/3 appears as 25.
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
        print_case{"a negative zero keeps its sign",
                   owned{{{-0.0, 1}}, {{0, 1}}},
                   "\n     -0/1     \n      0/1     \n",
                   "\n     -0\n      0\n"}));

TEST(Clearscreen, PrintsThirtyThreeNewlines) {
    // The whole output is compared, so extra bytes before or after the newlines fail as well.
    EXPECT_EQ(capture_stdout([] { ratmat::clearscreen(); }), std::string(33, '\n'));
}

}  // namespace
