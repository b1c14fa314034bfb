// Values whose products or sums pass 2^53 on the way, where doubles would
// round, but whose normalised result fits: the stored value is the exact one.

#include "support.hpp"

namespace {

using namespace rmtest;

constexpr double d3 = 10007.0 * 10009 * 10037;  // three primes beyond the table
constexpr double a = 100000007, b = 100000037;  // primes, a * b above 2^53
constexpr double m = 4503599627370497;          // 2^52 + 1, odd, not a multiple of 3
constexpr double p3 = 3486784401;               // 3^20

fraction one_by_one(void (*op)(const rmatrix*, const rmatrix*, rmatrix*), fraction x, fraction y) {
    const owned mx{{x}}, my{{y}};
    owned out(1, 1);
    op(mx.get(), my.get(), out.get());
    return out.at(0, 0);
}

TEST(Exactness, AddfFormsItsSumExactly) {
    EXPECT_TRUE(same_fraction(ratmat::addf({1, d3}, {2, d3}), {3, d3}));
    EXPECT_TRUE(same_fraction(ratmat::addf({m, 3}, {m, 6}), {m, 2}));
    EXPECT_TRUE(same_fraction(ratmat::addf({1, p3}, {1, p3}), {2, p3}));
}

TEST(Exactness, ElementwiseEntriesAreExact) {
    EXPECT_TRUE(same_fraction(one_by_one(ratmat::addm, {1, d3}, {2, d3}), {3, d3}));
    EXPECT_TRUE(same_fraction(one_by_one(ratmat::subm, {5, d3}, {2, d3}), {3, d3}));
    EXPECT_TRUE(same_fraction(one_by_one(ratmat::addm, {m, 3}, {m, 6}), {m, 2}));
    EXPECT_TRUE(same_fraction(one_by_one(ratmat::addm, {1, p3}, {1, p3}), {2, p3}));
    EXPECT_TRUE(same_fraction(one_by_one(ratmat::addm, {9007199254740990.0, 1}, {1, 1}), {9007199254740991.0, 1}));
    const owned x{{{2 * a, b}}};
    owned y(1, 1);
    ratmat::smulm(b, 3 * a, x.get(), y.get());
    EXPECT_TRUE(same_fraction(y.at(0, 0), {2, 3}));
}

TEST(Exactness, ProductTermsAndSumsAreExact) {
    owned out(1, 1);
    const owned left{{{2 * a, b}}}, right{{{b, 3 * a}}};
    ratmat::mulm(left.get(), right.get(), out.get());
    EXPECT_TRUE(same_fraction(out.at(0, 0), {2, 3}));

    const owned row{{{1, d3}, {1, d3}}}, column{{{1, 1}}, {{2, 1}}};
    ratmat::mulm(row.get(), column.get(), out.get());
    EXPECT_TRUE(same_fraction(out.at(0, 0), {3, d3}));
}

// The term q 2^76 / 3q 2^40 passes 2^63; the table's primes bring it to
// q 2^36 / 3q, which fits, so the factor q beyond the table stays.
TEST(Exactness, AFactorBeyondTheTableStaysWhereTheTableSuffices) {
    constexpr double q = 10007, t38 = 274877906944.0, t12 = 4096, t28 = 268435456;
    const fraction want{q * 68719476736.0, 3 * q};
    owned out(1, 1);
    const owned left{{{q * t38, t12}}}, right{{{t38, 3 * q * t28}}};
    ratmat::mulm(left.get(), right.get(), out.get());
    EXPECT_TRUE(same_fraction(out.at(0, 0), want));
    const owned x{{{q * t38, t12}}};
    ratmat::smulm(t38, 3 * q * t28, x.get(), out.get());
    EXPECT_TRUE(same_fraction(out.at(0, 0), want));
}

// Pivot 6a/4b and 4a/9b below it: the scaled entry below is -16ab/54ab, past
// 2^53, so it is stored normalised; the diagonal 4b/6a fits and stays as built.
const owned wide_pivot{{{6 * a, 4 * b}, {0, 1}}, {{4 * a, 9 * b}, {1, 1}}};

TEST(Exactness, ElementaryEntriesPastTheLimitAreNormalised) {
    owned t(2, 2), e(2, 2), p(2, 2), s(2, 2), v(2, 2), x = wide_pivot;
    ratmat::elimdown(t.get(), e.get(), p.get(), s.get(), v.get(), x.get());
    EXPECT_TRUE(same_matrix(e, owned{{{4 * b, 6 * a}, {0, 1}}, {{-8, 27}, {1, 1}}}, true));
    EXPECT_TRUE(same_matrix(t, owned{{{2 * b, 3 * a}, {0, 1}}, {{-8, 27}, {1, 1}}}));
}

TEST(Exactness, InverseWithIntermediatesPastTheLimit) {
    inverse_work w(2);
    w.load(wide_pivot);
    w.invert();
    EXPECT_TRUE(same_matrix(w.result, owned{{{2 * b, 3 * a}, {0, 1}}, {{-8, 27}, {1, 1}}}));
}

}  // namespace
