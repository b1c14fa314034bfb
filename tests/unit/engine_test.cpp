// The engine under the fast routines and the reference: wide whole numbers,
// the exact values formed from members, and the settle step at each width,
// against GMP. Rows name the thresholds they sit at.

#include "support.hpp"

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/detail/wide.hpp>

#include <oracle/texts.hpp>

#include <gmpxx.h>

#include <cfloat>
#include <random>
#include <sstream>

namespace {

using namespace rmtest;
using ratmat::detail::exact;
using ratmat::detail::i128;
using ratmat::detail::u128;
using wide = ratmat::detail::wide;

// The argument has to be finite and whole, since GMP drops a fraction without notice. The sign of
// a zero is lost here as well, so tests that care about it compare bits instead.
mpz_class z(double x) { return mpz_class(x); }

mpz_class z(const wide& w) {
    mpz_class v = 0;
    // Limb 0 is the lowest, so the walk goes from the top down and shifts before each addition:
    // limbs 5 and 1 give 1 * 2^64 + 5. A value without limbs skips the loop and stays 0.
    for (int i = w.limbs() - 1; i >= 0; --i) {
        v <<= 64;
        v += mpz_class(static_cast<unsigned long>(w.limb(i)));
    }
    return w.negative() ? mpz_class(-v) : v;
}

mpz_class z(u128 x) {
    mpz_class v(static_cast<unsigned long>(x >> 64));
    v <<= 64;
    return v + mpz_class(static_cast<unsigned long>(x));
}

// value_128 is read only once in_128 has said that it applies. Negating v cannot overflow then,
// because a value of magnitude 2^127 is expected to be wide already, as the row "-2^127 widens"
// checks.
mpz_class z(const exact& e) {
    if (!e.in_128()) return z(e.value_wide());
    const i128 v = e.value_128();
    return v < 0 ? mpz_class(-z(static_cast<u128>(-v))) : z(static_cast<u128>(v));
}

// A wide value as formed: no leading zero limb, no negative zero.
::testing::AssertionResult well_formed(const wide& w) {
    if (w.limbs() > wide::capacity) return ::testing::AssertionFailure() << w.limbs() << " limbs";
    // The count is tested first, as limb(limbs() - 1) would ask for limb -1 of a zero. A leading
    // zero limb would also make limbs() overstate the size of the value.
    if (w.limbs() > 0 && w.limb(w.limbs() - 1) == 0) return ::testing::AssertionFailure() << "a leading zero limb";
    if (w.limbs() == 0 && w.negative()) return ::testing::AssertionFailure() << "a negative zero";
    return ::testing::AssertionSuccess();
}

// From 2^53 on, doubles no longer hold every whole number: 2^53 + 1 has to be written as a sum of
// two products, while t53 - 1 is still exact.
constexpr double t53 = 0x1p53, t63 = 0x1p63, t64 = 0x1p64;

// ---- wide -------------------------------------------------------------------

struct cross_row {
    // The names tell which carry or borrow a row forces. For "a zero limb borrowed through", 2^192
    // - 3 * 2^64 borrows at limb 1, passes through the zero limb 2 and clears limb 3, which leaves
    // three limbs: 0, 2^64 - 3 and 2^64 - 1.
    const char* name;
    double a, b, c, d;
    bool subtract;
};

// a b + c d or a b - c d, at the thresholds of the limbs and of the members.
const cross_row cross_rows[] = {
    {"zeros", 0, 5, -0.0, 3, false},
    {"cancel", t64, 3, 3, t64, true},
    {"one limb", t53 - 1, t53 - 1, 1, 1, false},
    {"below 2^64 to 2^64", 0x1p64 - 0x1p11, 1, 0x1p11, 1, false},
    {"2^128 minus one", t64, t64, 1, 1, true},
    {"2^127 exactly", t63, t64, 0, 1, false},
    {"negative, larger right", 3, 5, t64, t64, true},
    {"products of opposite signs", -0x1p100, 7, 0x1p90, -3, false},
    {"the largest members", DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, false},
    {"the largest members, difference", DBL_MAX, DBL_MAX, -DBL_MAX, 0x1p971, true},
    {"a zero limb borrowed through", 0x1p96, 0x1p96, 3, t64, true},
    {"an equal limb borrowed through", 9007199254042667, 3136941824781830 * t64, 8059850376219959, 4938523696407633,
     true},
    {"a limb of ones carried through", 7331904760923302, 7420571575930288, 9007198993836549,
     9007198075506112 * 0x1p22, false},
    {"a carry into a new limb", 0x1p127, 1, 0x1p127, 1, false},
};

// GMP works out each sum on its own from the same four doubles. The shape is checked apart from
// the value, since z would read a result with a leading zero limb as the right number.
TEST(Wide, FormsMembersProductsAndSumsOfProductsExactly) {
    for (const cross_row& row : cross_rows) {
        SCOPED_TRACE(row.name);
        const mpz_class left = z(row.a) * z(row.b), right = z(row.c) * z(row.d);
        const wide w = wide::cross(row.a, row.b, row.c, row.d, row.subtract);
        EXPECT_TRUE(well_formed(w));
        // In gmpxx a sum and a difference are expressions of different types; the conversions give
        // both arms of the conditional one type.
        EXPECT_EQ(z(w), row.subtract ? mpz_class(left - right) : mpz_class(left + right));
        const wide p = wide::product(row.a, row.b), m = wide::member(row.c);
        EXPECT_TRUE(well_formed(p) && well_formed(m));
        EXPECT_EQ(z(p), left);
        EXPECT_EQ(z(m), z(row.c));
    }
    // These are the ends of the signed range, 2^127 - 1 and -2^127. The last two values of the
    // loop sit at the limb boundary: 2^64 needs a second limb, and 2^64 - 1, negated, just fills
    // one.
    const i128 most = ~(i128{1} << 127), lowest = -most - 1;
    for (const i128 v : {i128{0}, i128{-1}, most, lowest, i128{1} << 64, -(i128{1} << 64) + 1}) {
        const wide w = wide::of(v);
        EXPECT_TRUE(well_formed(w));
        // Negating -2^127 would overflow, so v + 1 is negated and the one is taken off again in
        // GMP: -2^127 goes through 2^127 - 1, and -1 goes through 0.
        EXPECT_EQ(z(w), v < 0 ? mpz_class(-z(static_cast<u128>(-(v + 1))) - 1) : z(static_cast<u128>(v)));
    }
}

// The largest value that can be formed fills every limb; the capacity is
// what that value needs and no more.
TEST(Wide, TheLargestSumOfProductsFillsTheLimbs) {
    // Together the two conditions say that capacity is most_bits / 64 rounded up. A larger
    // capacity fails to compile here just as a smaller one does.
    static_assert(wide::capacity * 64 >= wide::most_bits && (wide::capacity - 1) * 64 < wide::most_bits);
    for (const bool negative : {false, true}) {
        const double m = negative ? -DBL_MAX : DBL_MAX;
        const wide w = wide::cross(m, DBL_MAX, m, DBL_MAX, false);
        EXPECT_EQ(w.limbs(), wide::capacity);
        // The square of DBL_MAX lies just below 2^2048, so twice that has 2049 bits: 32 full limbs
        // and a single bit in a 33rd. Both products carry the same sign, so a negative m adds
        // magnitudes too.
        EXPECT_EQ(w.bits(), 2049);
        EXPECT_EQ(z(w), 2 * z(m) * z(DBL_MAX));
    }
}

TEST(Wide, RemaindersAndExactQuotientsByOddDivisors) {
    // The divisors cross the limb boundary: 2^64 - 59 fits in one limb, 2^64 + 13 is just past it,
    // and the last one has 127 bits.
    const u128 odd[] = {1, 3, 10007, (u128{1} << 64) - 59, (u128{1} << 64) + 13, (u128{1} << 105) + 3,
                        (u128{1} << 126) + 1};
    for (const cross_row& row : cross_rows) {
        const wide w = wide::cross(row.a, row.b, row.c, row.d, row.subtract);
        for (const u128 m : odd) {
            SCOPED_TRACE(std::string(row.name) + " by " + z(m).get_str());
            const mpz_class v = abs(z(w));
            // The remainder is that of the magnitude, so a negative row is compared with abs(z(w))
            // and the result is never negative.
            EXPECT_EQ(z(w.remainder(m)), mpz_class(v % z(m)));
            // v - v mod m, then divided by m.
            wide multiple = wide::cross(row.a, row.b, row.c, row.d, row.subtract);
            // Zero has no lowest set bit for trailing_zeros to find, so a cancelled row stops
            // after its remainder check.
            if (w.is_zero()) continue;
            const int twos = multiple.trailing_zeros();
            multiple.shift_right(twos);
            const mpz_class odd_part = v >> twos;
            // divide_exact is called only where m divides the value. Taking out the twos first
            // does not change that, because m is odd. Rows that are no multiple of m test the
            // remainder alone.
            if (odd_part % z(m) != 0) continue;
            multiple.divide_exact(m);
            EXPECT_TRUE(well_formed(multiple));
            EXPECT_EQ(abs(z(multiple)), mpz_class(odd_part / z(m)));
        }
    }
    // an q + bn q by q^2 (q prime, dividing an + bn): a subtraction of a
    // multiple of q^2 borrows past the third limb from the one it clears.
    {
        constexpr double q = 6639568776308837, an = 0x1.5b49beca4e6dbp+145, bn = 0x1.404f0cf26c096p+91;
        wide sum = wide::cross(an, q, bn, q, false);
        // The casts come before the multiplication: q is below 2^53, so its square is below 2^106
        // and exact in 128 bits, where a product of doubles would be rounded.
        sum.divide_exact(static_cast<u128>(q) * static_cast<u128>(q));
        EXPECT_TRUE(well_formed(sum));
        EXPECT_EQ(z(sum), mpz_class((z(an) + z(bn)) / z(q)));
    }
    // A multiple built to divide: (2^53 - 1)(2^52 + 1) 2^900 by its odd factors.
    wide w = wide::product(t53 - 1, (0x1p52 + 1) * 0x1p900);
    // Both factors are odd, so the twos are exactly the 900 scaled in. After the shift, the value
    // equals the divisor and the quotient must be 1.
    EXPECT_EQ(w.trailing_zeros(), 900);
    w.shift_right(900);
    w.divide_exact(static_cast<u128>(t53 - 1) * static_cast<u128>(0x1p52 + 1));
    EXPECT_EQ(z(w), 1);
}

// a b +- c d with a common odd factor m of a and c: the exact quotient by m,
// whose subtractions borrow through equal limbs, zero limbs among them. The
// rows come from a fixed seed; many of them borrow so.
TEST(Wide, ExactQuotientsOfFormedMultiples) {
    std::mt19937_64 gen(0x3d17e);
    // The shift leaves 53 random bits; setting the top and bottom ones gives an odd number from
    // 2^52 up to 2^53 - 1, which a double holds exactly. Being odd, m is a valid divisor, and it
    // is never zero.
    const auto mantissa = [&] { return static_cast<double>((gen() >> 11) | (std::uint64_t{1} << 52) | 1); };
    int checked = 0;
    for (int row = 0; row < 2000; ++row) {
        const double m = mantissa(), b = mantissa(), d = static_cast<double>(1 + (gen() >> 11));
        // Scaling by up to 2^899 keeps a and c multiples of m, and so the whole sum, while moving
        // the two products apart by a varying number of limbs.
        const double a = std::ldexp(m, static_cast<int>(gen() % 900)), c = std::ldexp(m, static_cast<int>(gen() % 900));
        const bool subtract = gen() % 10 < 7;
        wide w = wide::cross(a, b, c, d, subtract);
        if (w.is_zero()) continue;
        const mpz_class v = abs(z(w));
        const int twos = w.trailing_zeros();
        w.shift_right(twos);
        w.divide_exact(static_cast<u128>(m));
        EXPECT_TRUE(well_formed(w));
        ASSERT_EQ(abs(z(w)), mpz_class((v >> twos) / z(m))) << a << " " << b << " " << c << " " << d << " " << subtract;
        ++checked;
    }
    // Only a sum that cancels to zero is skipped. The lower bound keeps the test from passing with
    // few rows checked, and the fixed seed makes the count the same on each run.
    EXPECT_GT(checked, 1900);
}

// The span from the highest to the lowest set bit decides, not the size: 2^64 + 2^12 covers bits
// 64 to 12, which is 53 bits and held, while 2^64 + 2^11 covers 54. 2^1024 has one significant bit
// but is out of range.
struct held_row {
    const char* name;
    double a, b, c, d;
    bool held;
};

// Held: at most 53 significant bits and below 2^1024.
const held_row held_rows[] = {
    {"zero", 0, 1, 0, 1, true},
    {"2^53 - 1", t53 - 1, 1, 0, 1, true},
    {"2^53", t53, 1, 0, 1, true},
    {"2^53 + 1", t53, 1, 1, 1, false},
    {"2^53 + 2", t53, 1, 2, 1, true},
    {"2^64 + 2^12", t64, 1, 0x1p12, 1, true},
    {"2^64 + 2^11", t64, 1, 0x1p11, 1, false},
    {"2^127 - 2^74", t64, t63, -0x1p74, 1, true},
    {"2^128 - 1", t64, t64, -1, 1, false},
    {"the largest double", DBL_MAX, 1, 0, 1, true},
    {"the largest double, negative", -DBL_MAX, 1, 0, 1, true},
    {"2^1024", 0x1p512, 0x1p512, 0, 1, false},
    {"2^1024 as the largest double and the rest", DBL_MAX, 1, 0x1p971, 1, false},
    {"2^1023 (2^53 - 1)", 0x1p1023, t53 - 1, 0, 1, false},
};

TEST(Wide, HeldIsAtMost53SignificantBitsBelow2To1024) {
    for (const held_row& row : held_rows) {
        SCOPED_TRACE(row.name);
        const wide w = wide::cross(row.a, row.b, row.c, row.d, false);
        const exact e = exact::cross(row.a, row.b, row.c, row.d, false);
        EXPECT_EQ(w.held(), row.held);
        EXPECT_EQ(e.held(), row.held);
        // to_double is compared only for held values, as no double equals the others.
        if (!row.held) continue;
        const double x = w.to_double();
        EXPECT_EQ(z(x), z(w));
        // z maps both zeros to 0, so this comparison of bits is what checks that the two types
        // agree on a zero's sign.
        EXPECT_TRUE(same_bits(e.to_double(), x));
    }
}

// ---- exact values -----------------------------------------------------------

struct exact_row {
    const char* name;
    double a, b, c, d;
    bool subtract;
    // This is about how the value was formed, not only about its final size. 2^200 - 2^200 is 0
    // and 2^127 - (2^127 - 2^74) is 2^74, yet both rows expect false, because a product reached
    // 2^127 on the way.
    bool in_128;
};

// Values below 2^127 in magnitude stay in 128 bits; larger ones widen.
const exact_row exact_rows[] = {
    {"small", 3, 4, 5, 6, false, true},
    {"products of members of 63 bits", t63 - 1024, t63 - 1024, t63 - 1024, t63 - 1024, true, true},
    {"2^126 + 2^126: 2^127 widens", 0x1p63, 0x1p63, 0x1p63, 0x1p63, false, false},
    {"-2^127 widens", -0x1p64, 0x1p63, 0, 1, false, false},
    {"a product of 2^127 widens its sum", 0x1p64, 0x1p63, 0x1p73, 1, true, false},
    {"2^126 - 2^125 stays", 0x1p63, 0x1p63, 0x1p62, 0x1p63, true, true},
    {"a member of 2^127 widens", 0x1p127, 1, 0, 1, false, false},
    {"a member below 2^127 stays", 0x1p127 - 0x1p74, 1, 0, 1, false, true},
    {"2^200 cancelled", 0x1p100, 0x1p100, 0x1p100, 0x1p100, true, false},
    {"a sum past 127 bits back below", 0x1p127, 1, 0x1p127 - 0x1p74, 1, true, false},
};

TEST(Exact, KeepsValuesBelow2To127In128Bits) {
    for (const exact_row& row : exact_rows) {
        SCOPED_TRACE(row.name);
        const exact e = exact::cross(row.a, row.b, row.c, row.d, row.subtract);
        const mpz_class want = row.subtract ? mpz_class(z(row.a) * z(row.b) - z(row.c) * z(row.d))
                                            : mpz_class(z(row.a) * z(row.b) + z(row.c) * z(row.d));
        EXPECT_EQ(e.in_128(), row.in_128);
        EXPECT_EQ(z(e), want);
        // value_wide has to give the value in either form, whereas value_128 is for values that
        // report in_128.
        EXPECT_EQ(z(e.value_wide()), want);
        EXPECT_EQ(e.is_zero(), want == 0);
        EXPECT_EQ(e.negative(), want < 0);
        const exact p = exact::product(row.a, row.b), m = exact::member(row.a);
        EXPECT_EQ(z(p), z(row.a) * z(row.b));
        EXPECT_EQ(z(m), z(row.a));
    }
}

struct zero_row {
    const char* name;
    double a, b, c, d;
    bool subtract;
    // Under the default rounding, a sum of zeros is negative only if both terms are: -0 + -0 is
    // -0, but -0 + +0 and x - x are +0. A subtraction flips the second term first, so -0 - +0 is
    // -0.
    bool negative;  // the sign of the zero IEEE arithmetic gives
};

const zero_row zero_rows[] = {
    {"+0 +0", 0, 1, 0, 1, false, false},
    {"-0 + -0", -0.0, 1, 0, -1, false, true},
    {"-0 + +0", -0.0, 1, 0, 1, false, false},
    {"-0 - +0", -0.0, 1, 0, 1, true, true},
    {"-0 - -0", -0.0, 1, -0.0, 1, true, false},
    {"x - x", 3, 5, 5, 3, true, false},
    {"x + -x", -3, 5, 5, 3, false, false},
    {"x - x past 2^127", 0x1p100, 0x1p100, 0x1p100, 0x1p100, true, false},
    {"-0 times a member past 2^127", -0.0, 0x1p200, -0.0, 1e300, false, true},
    {"+0 times a negative member past 2^127", 0, -0x1p200, 0, -1e300, false, true},
    {"-0 times a negative member past 2^127", -0.0, -0x1p200, -0.0, -1e300, false, false},
};

TEST(Exact, ZerosTakeTheSignOfDoubleArithmetic) {
    for (const zero_row& row : zero_rows) {
        SCOPED_TRACE(row.name);
        const exact e = exact::cross(row.a, row.b, row.c, row.d, row.subtract);
        // The same expression in plain doubles serves as the reference. The two assertions after
        // it check the row itself, so that a wrong table entry stops the test before the engine is
        // blamed.
        const double in_doubles = row.subtract ? row.a * row.b - row.c * row.d : row.a * row.b + row.c * row.d;
        ASSERT_EQ(in_doubles, 0);
        ASSERT_EQ(std::signbit(in_doubles), row.negative);
        EXPECT_TRUE(e.is_zero());
        EXPECT_EQ(e.zero_negative(), row.negative);
        // Equality on doubles takes -0 for +0, hence the comparison of bits.
        EXPECT_TRUE(same_bits(e.to_double(), in_doubles));
        const exact p = exact::product(row.a, row.b);
        EXPECT_TRUE(same_bits(p.to_double(), row.a * row.b));
    }
}

// ---- the settle step ----------------------------------------------------------

// The rule, as the exact model states it, on nonzero members: nothing where
// the routine fails.
std::optional<std::pair<mpz_class, mpz_class>> rule(const mpz_class& n, const mpz_class& d) {
    // Only too_large means a failing routine; another exception escapes and fails the test.
    try {
        const oracle::model::exact_pair p = oracle::model::normal({n}, {d}, "addm");
        return std::pair{p.n.v, p.d.v};
    } catch (const oracle::model::too_large&) {
        return std::nullopt;
    }
}

// Failure is judged after reduction. (2^53 + 1)/5 has no common factor, and its numerator needs 54
// bits, so it fails; (2^53 + 1)/3 reduces to 3002399751580331/1 and is held.
struct settle_row {
    const char* name;
    double a, b, c, d;  // the numerator a b + c d over the denominator e f
    double e, f;
    bool fails;
};

// These primes lie above 9973, which the rows call the last of the table. In the row with four of
// them, they all cancel and 15/77 remains. The products are below 2^53, so the doubles that carry
// them are exact.
constexpr double q1 = 10007, q2 = 10009, p1 = 100000007, p2 = 100000037;

// Pairs at each threshold; every row is settled at 128 bits where its values
// fit them, and in limbs.
const settle_row settle_rows[] = {
    {"thirds", 1, 3, 1, 3, 3, 3, false},
    {"equal members", q1, 3, 0, 1, 3, q1, false},
    {"a negative denominator", 4, 1, 2, 1, -6, 1, false},
    {"2^53 kept", t53, 1, 0, 1, 5, 1, false},
    {"2^53 + 1 fails", t53, 1, 1, 1, 5, 1, true},
    {"2^53 + 2 kept", t53, 1, 2, 1, 5, 1, false},
    {"2^53 + 1 over 3 is held", t53, 1, 1, 1, 3, 1, false},
    {"the rest of the common factor", 0x1p70, q1, 0x1p20, q1, q1, q1, false},
    {"a factor beyond the table kept", q1 * 0x1p40, 1, 0, 1, 3 * q1, 1, false},
    {"a common factor of four primes beyond the table", 3 * q1 * p1, 5 * q2 * p2, 0, 1, 11 * q1 * p1, 7 * q2 * p2, false},
    {"the rest of a common factor beyond the table out of limbs", q1 * p1, 0x1p300, q1 * p1, 0x1p250, 3 * q1 * p1,
     0x1p100, false},
    {"the last prime of the table, twice", 9973.0 * 9973 * 5, 9973.0 * 9973, 0, 1, 9973.0 * 9973 * 7, 9973.0 * 9973,
     false},
    {"2^63 over 3", t63, 1, 0, 1, 3, 1, false},
    {"2^64 over 2^64", t64, 3, 0, 1, t64, 9, false},
    {"2^106", t53, t53, 0, 1, 1, 5, false},
    {"past 2^127 over 2^127", 0x1p100, 0x1p100, 0, 1, 0x1p64, 0x1p63, false},
    {"past 2^128, held once reduced", 0x1p100, 0x1p40 * 3, 0x1p100, 0x1p40, 0x1p60, 0x1p80, false},
    {"past 2^128, not held", 0x1p100, 0x1p40 * 3, 1, 1, 0x1p60, 5, true},
    {"2^1023 kept", 0x1p1000, 0x1p23, 0, 1, 3, 1, false},
    {"2^1024 fails", 0x1p1000, 0x1p24, 0, 1, 3, 1, true},
    {"2^1024 over 2 is held", 0x1p1000, 0x1p24, 0, 1, 6, 1, false},
    {"the largest double over 3", DBL_MAX, 1, 0, 1, 3, 1, false},
    {"the largest double twice over 2", DBL_MAX, 1, DBL_MAX, 1, 2, 1, false},
    {"the largest double twice over 3", DBL_MAX, 1, DBL_MAX, 1, 3, 1, true},
    {"a 2049-bit sum over a 2^1000 multiple", DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, 0x1p1000, 0x1p1000, true},
    {"a 2049-bit sum over the largest double squared", DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX, false},
};

// What a row settles to, run in a child: the fraction's bytes, or the failure.
std::string settled(const settle_row& row, bool in_limbs) {
    // A result that cannot be held ends the process with a message, so each settle call gets a
    // child of its own and the remaining rows still run.
    const child_outcome r = in_child([&] {
        const exact n = exact::cross(row.a, row.b, row.c, row.d, false);
        const exact d = exact::product(row.e, row.f);
        ratmat::detail::smooth_memo memo;
        fraction f;
        // The pair's type selects the width. The 128-bit branch calls value_128 on both members,
        // so a caller may pass false only if both are in_128.
        if (in_limbs)
            f = settle(ratmat::detail::pair_wide{n.value_wide(), d.value_wide(), false, false}, memo, "addm");
        else
            f = settle(ratmat::detail::pair_128{n.value_128(), d.value_128(), false, false}, memo, "addm");
        std::fwrite(&f, sizeof f, 1, stdout);
    });
    if (r.status == 0) return r.out;
    // Status 1 alone is not enough: the output must also end with the stop text for "addm", the
    // name passed to settle. Any other outcome is returned as a description that matches no
    // expected string and so shows up in the test report.
    if (r.status == 1 && r.out.ends_with(oracle::too_large_stop("addm"))) return "fails";
    std::ostringstream shown;
    shown << r;
    return shown.str();
}

TEST(Settle, TheRuleAtEveryWidth) {
    for (const settle_row& row : settle_rows) {
        SCOPED_TRACE(row.name);
        const auto want = rule(z(row.a) * z(row.b) + z(row.c) * z(row.d), z(row.e) * z(row.f));
        // The table's own column is checked against the model first, so a row whose name promises
        // a failure cannot quietly turn into one that succeeds.
        EXPECT_EQ(!want, row.fails);
        std::string expected = "fails";
        if (want) {
            const fraction f{want->first.get_d(), want->second.get_d()};
            // The length is given because the bytes of a double may include zeros, at which a
            // plain C string would end.
            expected.assign(reinterpret_cast<const char*>(&f), sizeof f);
        }
        EXPECT_EQ(settled(row, true), expected);
        const exact n = exact::cross(row.a, row.b, row.c, row.d, false), d = exact::product(row.e, row.f);
        // The limbs are tried for every row, the 128-bit path only where both members fit it; rows
        // that fit must give the same bytes on both.
        if (n.in_128() && d.in_128()) {
            EXPECT_EQ(settled(row, false), expected);
        }
    }
}

// Zero: 0/1 with the sign step applied; a zero denominator is left alone and
// keeps its sign; 0/0 is 1/1.
TEST(Settle, ZerosAndZeroDenominators) {
    // The denominator comes as two factors so that it can be a zero of either sign: 0 * -1 and
    // -0.0 * 1 are both -0.
    struct row {
        const char* name;
        double n1, n2, d1, d2;
        fraction want;
    };
    const row rows[] = {
        {"0/5", 0, 1, 5, 1, {0.0, 1}},
        {"-0/5", -0.0, 1, 5, 1, {-0.0, 1}},
        {"0/-5", 0, 1, -5, 1, {-0.0, 1}},
        {"-0/-5", -0.0, 1, -5, 1, {0.0, 1}},
        {"0 over a denominator past 2^127", 0, 1, -0x1p100, 0x1p100, {-0.0, 1}},
        {"0/0", 0, 1, 0, 1, {1, 1}},
        {"5/0", 5, 1, 0, 1, {5, 0}},
        {"5/-0", 5, 1, 0, -1, {5, -0.0}},
        {"-5/-0", -5, 1, -0.0, 1, {-5, -0.0}},
        {"2^200 over zero", 0x1p100, 0x1p100, 0, 1, {0x1p200, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // This overload takes the factors of the denominator and forms the value itself. It is
        // called without a child process, since none of these rows is expected to stop.
        const fraction f = ratmat::detail::settle(exact::product(r.n1, r.n2), r.d1, r.d2, "addm");
        EXPECT_TRUE(same_fraction(f, r.want));
    }
}

}  // namespace
