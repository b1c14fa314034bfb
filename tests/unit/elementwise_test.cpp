// Elementwise sum, difference and scalar multiple.

#include "support.hpp"

namespace {

using namespace rmtest;

enum class op { add, sub, scale };

// Used only in the text of failures; whatever is neither add nor sub is called smulm.
const char* name(op o) { return o == op::add ? "addm" : o == op::sub ? "subm" : "smulm"; }

// Runs o on a and b (for smulm: k = b, matrix a), the result into c.
void run(op o, const owned& a, const owned& b, rmatrix* c) {
    switch (o) {
        case op::add: ratmat::addm(a.get(), b.get(), c); break;
        case op::sub: ratmat::subm(a.get(), b.get(), c); break;
        case op::scale: {
            // For smulm the scalar travels as the single entry of b, which lets one table describe
            // all three operations with two operands.
            const fraction k = b.at(0, 0);
            ratmat::smulm(k.numerator, k.denominator, a.get(), c);
            break;
        }
    }
}

// want is matched by same_fraction, for which 0.0 and -0.0 differ, so a zero in the table must be
// written with the right sign.
struct entry_case {
    const char* what;
    op o;
    fraction a, b, want;
};
void PrintTo(const entry_case& c, std::ostream* os) { *os << name(c.o) << ": " << c.what; }

class EntryWise : public ::testing::TestWithParam<entry_case> {};

TEST_P(EntryWise, StoresTheNormalForm) {
    const auto& c = GetParam();
    const owned a{{c.a}}, b{{c.b}};
    owned result(1, 1);
    run(c.o, a, b, result.get());
    EXPECT_TRUE(same_fraction(result.at(0, 0), c.want)) << name(c.o) << ": " << c.what;
}

// With the result stored over an operand, a routine has to read both members of an entry before it
// writes either one.
TEST_P(EntryWise, MayWriteOverAnOperand) {
    const auto& c = GetParam();
    owned a{{c.a}};
    const owned b{{c.b}};
    run(c.o, a, b, a.get());
    EXPECT_TRUE(same_fraction(a.at(0, 0), c.want)) << name(c.o) << " into its first operand: " << c.what;
    // smulm takes its scalar as two numbers, so it has no second matrix that could be overwritten.
    if (c.o != op::scale) {
        // New matrices are needed because the first run has replaced the contents of a.
        const owned a2{{c.a}};
        owned b2{{c.b}};
        run(c.o, a2, b2, b2.get());
        EXPECT_TRUE(same_fraction(b2.at(0, 0), c.want)) << name(c.o) << " into its second operand: " << c.what;
    }
}

// The first prime after 9973. 1/q + 1/q gives 2q over q * q, and the common q stays because both
// members fit as they are.
constexpr double q = 10007;

// The signs of zeros follow from the cross products and the sign step. For 1/-2 + 1/2 the
// numerator is 1 * 2 + 1 * -2 = +0 over -4; making the denominator positive negates the numerator,
// hence -0/1. Over positive denominators the same cancelling gives +0/1. A zero denominator skips
// the sign step: 1/-1 + -1/0 has the numerator 1 and the denominator -1 * 0 = -0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryWise,
    ::testing::Values(
        entry_case{"halves", op::add, {1, 2}, {1, 2}, {1, 1}},
        entry_case{"third minus half", op::sub, {1, 3}, {1, 2}, {-1, 6}},
        entry_case{"unreduced operands, reduced result", op::add, {2, 4}, {0, 1}, {1, 2}},
        entry_case{"zero minus an entry", op::sub, {0, 1}, {-6, 4}, {3, 2}},
        entry_case{"negative denominators", op::add, {1, -3}, {1, -6}, {-1, 2}},
        entry_case{"cross products beyond the table stay", op::add, {1, q}, {1, q}, {2 * q, q * q}},
        entry_case{"negative zeros add to a negative zero", op::add, {-0.0, 1}, {-0.0, 1}, {-0.0, 1}},
        entry_case{"a zero and a negative zero", op::add, {0, 1}, {-0.0, 1}, {0, 1}},
        entry_case{"cancelling over a negative denominator", op::add, {1, -2}, {1, 2}, {-0.0, 1}},
        entry_case{"cancelling over positive denominators", op::add, {1, 2}, {-1, 2}, {0, 1}},
        entry_case{"negative zero minus negative zero", op::sub, {-0.0, 1}, {-0.0, 1}, {0, 1}},
        entry_case{"negative zero minus zero", op::sub, {-0.0, 1}, {0, 1}, {-0.0, 1}},
        entry_case{"whole multiple", op::scale, {3, 4}, {2, 1}, {3, 2}},
        entry_case{"negative scalar", op::scale, {1, 3}, {-1, 2}, {-1, 6}},
        entry_case{"scalar with negative denominator", op::scale, {1, 3}, {1, -2}, {-1, 6}},
        entry_case{"unreduced scalar", op::scale, {3, 5}, {4, 2}, {6, 5}},
        entry_case{"zero scalar", op::scale, {5, 3}, {0, 1}, {0, 1}},
        entry_case{"zero scalar on a negative entry", op::scale, {-5, 3}, {0, 1}, {-0.0, 1}},
        entry_case{"negative scalar on zero", op::scale, {0, 1}, {-3, 1}, {-0.0, 1}},
        entry_case{"scalar with negative denominator on zero", op::scale, {0, 1}, {3, -1}, {-0.0, 1}},
        entry_case{"negative scalar over negative denominator on zero", op::scale, {0, 1}, {-3, -1}, {0, 1}},
        entry_case{"a factor beyond the table stays in a multiple", op::scale, {2, q}, {q, 3}, {2 * q, 3 * q}},
        entry_case{"a zero denominator keeps the sign of its product", op::add, {1, -1}, {-1, 0}, {1, -0.0}},
        entry_case{"a zero denominator from a negative scalar", op::scale, {1, 0}, {1, -0.0}, {1, -0.0}}));

// Mixes unreduced entries, a negative denominator, a zero over 5 and a negative zero, so that
// adding or subtracting zero still has normalising to do.
owned sample_2x3() { return owned{{{2, 4}, {-3, 9}, {0, 5}}, {{7, -14}, {-0.0, 1}, {5, 1}}}; }

TEST(Addm, WithAZeroMatrixNormalisesEveryEntry) {
    const owned a = sample_2x3();
    owned zero(2, 3), c(2, 3);
    ratmat::zerom(zero.get());
    ratmat::addm(a.get(), zero.get(), c.get());
    // -0 * 1 + 0 * 1 is +0.
    EXPECT_TRUE(same_matrix(c, owned{{{1, 2}, {-1, 3}, {0, 1}}, {{-1, 2}, {0, 1}, {5, 1}}}));
}

TEST(Subm, FromAZeroMatrixNegatesEveryEntry) {
    const owned a = sample_2x3();
    owned zero(2, 3), c(2, 3);
    ratmat::zerom(zero.get());
    ratmat::subm(zero.get(), a.get(), c.get());
    // The entry 7/-14 becomes -7 over -14 and so 1/2, and the negative zero becomes 0 - (-0) = +0.
    EXPECT_TRUE(same_matrix(c, owned{{{-1, 2}, {1, 3}, {0, 1}}, {{1, 2}, {0, 1}, {-5, 1}}}));
}

TEST(Subm, OfAMatrixAndItselfIsZeroOverOneEverywhere) {
    const owned a = sample_2x3();
    owned c(2, 3);
    // Cancelling leaves +0 in the numerator, and the denominator is the square of the entry's own,
    // 196 for 7/-14. It is positive, so the sign step cannot turn the zero negative.
    ratmat::subm(a.get(), a.get(), c.get());
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) EXPECT_TRUE(same_fraction(c.at(r, col), {0, 1}));
}

TEST(Smulm, NegativeZerosSubtractToAPositiveZero) {
    const owned a{{{0, 1}, {0, 1}}};
    owned k_a(1, 2), c(1, 2);
    ratmat::smulm(-3, 1, a.get(), k_a.get());
    EXPECT_TRUE(same_matrix(k_a, owned{{{-0.0, 1}, {-0.0, 1}}}));
    // -0 - (-0) is +0 in double arithmetic, so the negative zeros left by the scalar disappear
    // again.
    ratmat::subm(k_a.get(), k_a.get(), c.get());
    EXPECT_TRUE(same_matrix(c, owned{{{0, 1}, {0, 1}}}));
}

TEST(Smulm, RunsOverTheOperandsShapeIntoAWiderResult) {
    const owned a{{{1, 2}}, {{3, 4}}};
    owned b(2, 2);
    // a has one column and b has two. The second column must keep its sentinels, which shows that
    // the loop bounds come from the operand and not from the result.
    ratmat::smulm(2, 3, a.get(), b.get());
    EXPECT_TRUE(same_matrix(b, owned{{{1, 3}, {owned::sentinel, owned::sentinel}},
                                     {{1, 2}, {owned::sentinel, owned::sentinel}}}));
}

TEST(Addm, WorksEntryByEntryOnEveryShape) {
    const owned a{{{1, 2}, {1, 3}}, {{1, 4}, {1, 5}}, {{1, 6}, {1, 7}}};
    const owned b{{{1, 2}, {2, 3}}, {{-1, 4}, {4, 5}}, {{1, 3}, {0, 1}}};
    // Three rows by two columns, so that confusing rows with columns would show up in the entries.
    owned c(3, 2);
    ratmat::addm(a.get(), b.get(), c.get());
    EXPECT_TRUE(same_matrix(c, owned{{{1, 1}, {1, 1}}, {{0, 1}, {1, 1}}, {{1, 2}, {1, 7}}}));
}

}  // namespace
