// The prime table, the normal form and the fraction sum.

#include "support.hpp"

#include <oracle/walk.hpp>

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>

namespace {

using namespace rmtest;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double q = 10007;  // the smallest prime above the table

TEST(Primes, HoldsThePrimesBelowTenThousandThenTheLastOnceMore) {
    const auto& want = reference_primes();
    // Asserted rather than expected, because the loop indexes both tables up to this size: 1229
    // primes and the repeated 9973.
    ASSERT_EQ(want.size(), 1230u);
    ASSERT_EQ(ratmat::primes.size(), 1230u);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ratmat::primes[i], want[i]) << "entry " << i;
    EXPECT_EQ(ratmat::primes[1228], 9973);
    EXPECT_EQ(ratmat::primes[1229], 9973);
}

struct reduce_case {
    const char* what;
    double n, d;
    fraction want;
};
// GoogleTest finds this by argument lookup and names the case in its output instead of dumping the
// struct's bytes.
void PrintTo(const reduce_case& c, std::ostream* os) { *os << c.what; }

class Reducef : public ::testing::TestWithParam<reduce_case> {};

TEST_P(Reducef, GivesTheNormalForm) {
    const auto& c = GetParam();
    EXPECT_TRUE(same_fraction(ratmat::reducef(c.n, c.d), c.want)) << c.what;
}

// Several rows pin down which rule wins. Equal members give 1/1 whatever they are, even 0/0,
// 2.5/2.5 or q/q, but -q over q stays, since no table prime divides q, while 7/-7 becomes -1/1. A
// zero denominator leaves the numerator unreduced, so 6/0 stays 6/0. Repeated factors go
// completely: 2 * 9973^3 over 9973^2 leaves 19946/1. In 4q / 4q^2 the 4 cancels and q / q^2
// remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reducef,
    ::testing::Values(
        reduce_case{"common factors", 12, 18, {2, 3}},
        reduce_case{"several primes", 210, 330, {7, 11}},
        reduce_case{"a prime equal to the numerator", 3, 6, {1, 2}},
        reduce_case{"a repeated factor", 1024, 4096, {1, 4}},
        reduce_case{"a prime repeated past the walk's start", 2 * 9973.0 * 9973 * 9973, 9973.0 * 9973, {19946, 1}},
        reduce_case{"denominator negative", 6, -4, {-3, 2}},
        reduce_case{"opposite members", 7, -7, {-1, 1}},
        reduce_case{"numerator negative", -4, 2, {-2, 1}},
        reduce_case{"both negative and equal", -7, -7, {1, 1}},
        reduce_case{"equal members", 6, 6, {1, 1}},
        reduce_case{"zero over zero", 0, 0, {1, 1}},
        reduce_case{"negative zero over zero", -0.0, 0, {1, 1}},
        reduce_case{"equal non-whole members", 2.5, 2.5, {1, 1}},
        reduce_case{"equal primes beyond the table", q, q, {1, 1}},
        reduce_case{"opposite primes beyond the table", q, -q, {-q, q}},
        reduce_case{"zero over a whole number", 0, 6, {0, 1}},
        reduce_case{"zero over a negative number", 0, -5, {-0.0, 1}},
        reduce_case{"negative zero over a positive number", -0.0, 5, {-0.0, 1}},
        reduce_case{"negative zero over a negative number", -0.0, -5, {0, 1}},
        reduce_case{"zero denominator", 5, 0, {5, 0}},
        reduce_case{"negative over zero denominator", -5, 0, {-5, 0}},
        reduce_case{"even over zero denominator", 6, 0, {6, 0}},
        reduce_case{"the table's last prime is divided out", 2 * 9973.0, 3 * 9973.0, {2, 3}},
        reduce_case{"a prime beyond the table stays", 2 * q, 3 * q, {2 * q, 3 * q}},
        reduce_case{"the repeated last entry", 9973 * q, 9973 * 10009.0, {q, 10009}},
        reduce_case{"a square beyond the table stays", 4 * q, 4 * q * q, {q, q * q}},
        reduce_case{"non-whole numerator", 7.5, 15, {7.5, 15}},
        reduce_case{"one over a whole number", 1, 9, {1, 9}},
        reduce_case{"one over a negative number", 1, -9, {-1, 9}},
        reduce_case{"members near the limit", 9007199254740990.0, 4503599627370495.0, {2, 1}},
        reduce_case{"largest whole members", 9007199254740991.0, 9007199254740991.0, {1, 1}}));

::testing::AssertionResult matches_walk(double n, double d) {
    const fraction got = ratmat::reducef(n, d);
    const oracle::pair walked = oracle::walk(n, d);
    const fraction want{walked.numerator, walked.denominator};
    // Any NaN matches any other, whatever its sign or payload; all other values must agree bit for
    // bit, so -0.0 does not pass for 0.
    const auto same = [](double a, double b) {
        return std::isnan(a) ? std::isnan(b) : same_bits(a, b);
    };
    if (same(got.numerator, want.numerator) && same(got.denominator, want.denominator))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "reducef(" << show(n) << ", " << show(d) << ") gave "
                                         << show(got) << ", the walk gives " << show(want);
}

TEST(ReducefAgainstTheWalk, SpecialInputs) {
    // Every value meets every other and itself in both positions. 4.5e15 + 0.5 lies just below
    // 2^52, where doubles still hold halves, so it is a very large non-whole member.
    const double specials[] = {0.0,  -0.0,      1.0,  -1.0,       2.0,     -2.0,   7.5,
                               -7.5, 0.5,       1e-300, 2.5,      6.0,     15.0,   -15.0,
                               inf,  -inf,      nan_value, -nan_value, 4503599627370495.0, 4.5e15 + 0.5,
                               q,    2 * q,     9973.0 * 9973};
    for (double n : specials)
        for (double d : specials) EXPECT_TRUE(matches_walk(n, d));
}

// Whole members below 2^53 built from factors of the table, from primes above
// it and from random bits, often sharing a common part.
class whole_pairs {
public:
    // The sequence depends on the seed alone, so a failing pair number can be reproduced; adding
    // or reordering draws changes all later pairs.
    explicit whole_pairs(std::uint64_t seed) : gen_(seed) {}

    std::pair<double, double> next() {
        // Four draws in ten go to the special shapes: equal or opposite members, zero on either
        // side, and one over a number. The other six build ordinary pairs.
        switch (gen_() % 10) {
            case 0: {
                const double n = member();
                return {n, gen_() % 2 ? n : -n};
            }
            case 1: return {signed_zero(), member()};
            case 2: return {member(), signed_zero()};
            case 3: return {gen_() % 2 ? 1.0 : -1.0, member()};
            default: {
                // Up to five primes shared by both members, so there is usually something to
                // cancel; a count of 0 gives 1 and leaves any common factor to chance.
                const std::uint64_t common = factors(gen_() % 6);
                return {scaled(common), scaled(common)};
            }
        }
    }

private:
    // Whole numbers below this convert to double exactly, so limit - 1 is the largest magnitude a
    // member may have.
    static constexpr std::uint64_t limit = std::uint64_t{1} << 53;

    double signed_zero() { return gen_() % 2 ? 0.0 : -0.0; }

    std::uint64_t prime() {
        const auto& table = reference_primes();
        // The walk over the table cannot divide these out, so a shared one has to survive in the
        // result unless the members are equal.
        static constexpr std::uint64_t beyond[] = {10007, 10009, 65537, 999983, 2147483647};
        switch (gen_() % 4) {
            case 0: return table[gen_() % 10];                    // 2 to 29
            case 1: return table[gen_() % table.size()];          // any of the table
            case 2: return table[table.size() - 1 - gen_() % 20];  // near 9973
            default: return beyond[gen_() % std::size(beyond)];
        }
    }

    std::uint64_t factors(std::uint64_t count) {
        std::uint64_t v = 1;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t p = prime();
            // Dividing tests v * p <= limit - 1 without forming the product. Stopping here means
            // the result may hold fewer primes than asked for, but it stays between 1 and 2^53 -
            // 1.
            if (v > (limit - 1) / p) break;
            v *= p;
        }
        return v;
    }

    // The product of primes may exceed room, because only the random-bits branch is capped here;
    // scaled() applies the bound to both.
    std::uint64_t cofactor(std::uint64_t room) {
        if (gen_() % 2) return factors(gen_() % 5);
        const unsigned bits = 1 + static_cast<unsigned>(gen_() % 53);
        // With bits from 1 to 53 the shift is 11 to 63, never the undefined 64. Drawing the length
        // first spreads the values over all magnitudes instead of crowding them near 2^53.
        const std::uint64_t v = gen_() >> (64 - bits);
        // Zero becomes 1, so that zero members come from signed_zero() alone.
        return v == 0 ? 1 : (v > room ? room : v);
    }

    double scaled(std::uint64_t common) {
        // The largest cofactor that keeps the product below the limit. For common = 6 it is
        // 1501199875790165, giving at most 9007199254740990. It is at least 1, since common is
        // itself below the limit.
        const std::uint64_t room = (limit - 1) / common;
        std::uint64_t v = common * std::min(cofactor(room), room);
        if (v >= limit) v = common;
        const double m = static_cast<double>(v);
        return gen_() % 2 ? m : -m;
    }

    double member() { return scaled(1); }

    std::mt19937_64 gen_;
};

TEST(ReducefAgainstTheWalk, RandomWholePairs) {
    whole_pairs pairs(20240601);
    for (int i = 0; i < 60000; ++i) {
        const auto [n, d] = pairs.next();
        // Asserted, so the run stops at the first mismatch and reports its index.
        ASSERT_TRUE(matches_walk(n, d)) << "pair " << i;
    }
}

TEST(ReducefAgainstTheWalk, RandomNonWholeMembers) {
    std::mt19937_64 gen(77);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 5000; ++i) {
        // The cast to signed comes before the subtraction, which would otherwise wrap for
        // remainders below 1000000.
        const double whole = static_cast<double>(static_cast<std::int64_t>(gen() % 2000000) - 1000000);
        // Always a whole number plus one half, which a double holds exactly at this size.
        const double part = std::floor(any(gen)) + 0.5;
        // When both choices fall on part the members are equal, which covers the 1/1 rule for
        // non-whole values too.
        const double n = gen() % 2 ? part : whole, d = gen() % 2 ? any(gen) : part;
        ASSERT_TRUE(matches_walk(n, d));
        // The swapped order puts the non-whole value on the other side of the fraction.
        ASSERT_TRUE(matches_walk(d, n));
    }
}

// ---- the sum -----------------------------------------------------------------

struct sum_case {
    const char* what;
    fraction a, b, want;
};
void PrintTo(const sum_case& c, std::ostream* os) { *os << c.what; }

class Addf : public ::testing::TestWithParam<sum_case> {};

TEST_P(Addf, GivesTheSumInNormalForm) {
    const auto& c = GetParam();
    EXPECT_TRUE(same_fraction(ratmat::addf(c.a, c.b), c.want)) << c.what;
}

// 1/-2 + 1/2 shows why signs move first: summed as it stands, it would be 0 over -4, which reduces
// to -0/1 instead of 0/1. For 1/2q + 1/2q the cross products give 4q / 4q^2, and only the 4
// cancels, hence q / q^2 and not 1/q.
INSTANTIATE_TEST_SUITE_P(
    Cases, Addf,
    ::testing::Values(
        sum_case{"equal thirds", {1, 3}, {1, 3}, {2, 3}},
        sum_case{"halves to one", {1, 2}, {1, 2}, {1, 1}},
        sum_case{"to zero", {1, 2}, {-1, 2}, {0, 1}},
        sum_case{"zeros", {0, 1}, {0, 1}, {0, 1}},
        sum_case{"operands reduced first", {2, 4}, {3, 9}, {5, 6}},
        sum_case{"different denominators", {1, 6}, {1, 10}, {4, 15}},
        sum_case{"negative denominator", {5, -10}, {1, 3}, {-1, 6}},
        sum_case{"negative zeros", {-0.0, 1}, {-0.0, 1}, {-0.0, 1}},
        sum_case{"a negative zero and a zero", {-0.0, 1}, {0, 1}, {0, 1}},
        sum_case{"operand sign moved before the sum", {1, -2}, {1, 2}, {0, 1}},
        sum_case{"a factor beyond the table stays", {1, 2 * q}, {1, 2 * q}, {q, q * q}},
        sum_case{"unreduced operands beyond the table", {2 * q, 3 * q}, {0, 1}, {2 * q, 3 * q}}));

}  // namespace
