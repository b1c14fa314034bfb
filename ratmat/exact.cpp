/*
 * Adds and reduces fractions of whole numbers exactly, in 64 bits where the members fit and in 128
 * bits otherwise. The sums and products end in normal or normalise, which divide out the common
 * factors made of the table's primes and put the sign on the numerator. A common factor beyond the
 * table stays unless a member would reach exact_limit; if removing it does not help, too_large
 * reports the failure. Integers have no negative zero, so its sign travels beside them in flags.
 */
#include <ratmat/exact.hpp>

#include <array>

#include <ratmat/failure.hpp>

namespace ratmat::detail {

namespace {

// This must be the last prime of the table: smooth_part relies on it to tell without a search
// whether a remaining prime is in the table.
constexpr std::uint64_t largest_prime = 9973;

bool fits64(u128 x) { return (x >> 64) == 0; }

// x is a member the 64-bit routines take: |x| < 2^63.
bool fits63(i128 x) { return x > -(i128{1} << 63) && x < (i128{1} << 63); }

int ctz128(u128 x) {
    auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// The negation is done unsigned, so the lowest i128 does not overflow.
u128 magnitude(i128 x) { return x < 0 ? -static_cast<u128>(x) : static_cast<u128>(x); }

// Divisibility by an odd prime p without dividing: x is a multiple of p exactly
// when x * inverse (mod 2^64) is at most limit, and that product is then x / p.
struct odd_divisor {
    // For p = 3, 9 * inverse wraps to 3, which is within limit, so 9 / 3 = 3; 10 * inverse wraps
    // to a value far above limit, so 10 is no multiple.
    std::uint64_t inverse;
    std::uint64_t limit;
};

// Entry 0 stays zero, since an even prime has no inverse mod 2^64; users start at index 1.
constexpr std::array<odd_divisor, primes.size()> make_divisors() {
    std::array<odd_divisor, primes.size()> out{};
    for (std::size_t i = 1; i < primes.size(); ++i) {
        const auto p = static_cast<std::uint64_t>(primes[i]);
        std::uint64_t inv = p;  // correct to 3 bits; each step doubles that
        // The correct bits go 3, 6, 12, 24, 48, 96, so five steps are needed to cover 64.
        for (int step = 0; step < 5; ++step) inv *= 2 - p * inv;
        out[i] = {inv, ~std::uint64_t{0} / p};
    }
    return out;
}

constexpr auto divisors = make_divisors();

// n/d with |n|, |d| < 2^63 in normal form, as normal gives it.
fraction normal64(std::int64_t n, std::int64_t d, bool neg0, bool dneg0) {
    // This takes 0/0 as well, so below the first two tests exactly one member is zero.
    if (n == d) return {1.0, 1.0};
    if (n != 0 && d != 0) {
        normalise(n, d);
        return {static_cast<double>(n), static_cast<double>(d)};
    }
    // Only a zero numerator can come with a negative denominator here, so the sign goes into the
    // flag: 0/-5 gives -0/1.
    if (d < 0) {
        d = -d;
        neg0 = !neg0;
    }
    if (n == 0) return {neg0 ? -0.0 : 0.0, 1.0};
    if (magnitude64(n) >= static_cast<std::uint64_t>(exact_limit)) too_large();
    return {static_cast<double>(n), dneg0 ? -0.0 : 0.0};
}

}  // namespace

// Callers such as normalise go on to store the value after this call, so they count on fail not
// returning.
void too_large() { fail("\n ratmat error - value too large for exact arithmetic"); }

// Binary gcd that drops to the 64-bit routine as soon as both values fit. The shared power of two
// is set aside in shift and put back at the end.
u128 gcd(u128 a, u128 b) {
    if (fits64(a) && fits64(b)) return gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    if (a == 0) return b;
    if (b == 0) return a;
    int shift = ctz128(a | b);
    a >>= ctz128(a);
    // a stays odd, so after b is made odd too, b - a is even and the next round shifts at least
    // one bit out.
    do {
        b >>= ctz128(b);
        if (a > b) std::swap(a, b);
        b -= a;
        if (fits64(a) && fits64(b))
            return static_cast<u128>(gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b))) << shift;
    } while (b != 0);
    return a << shift;
}

// Gives the largest divisor of g made of the table's primes. For g = 60042 = 2 * 3 * 10007, rest
// falls to 10007 and the walk stops at p = 101; 10007 is beyond the table, so the result is 60042
// / 10007 = 6.
std::uint64_t smooth_part(std::uint64_t g) {
    if (g <= largest_prime) return g;  // every factor of such g is in the table
    // Strip the table's primes from the rest; what stays has only larger factors.
    std::uint64_t rest = g >> std::countr_zero(g);
    for (std::size_t i = 1; i < primes.size(); ++i) {
        const auto p = static_cast<std::uint64_t>(primes[i]);
        if (p * p > rest) {
            if (rest <= largest_prime) rest = 1;  // 1 or a prime of the table
            return g / rest;
        }
        // The product that passes the test is already the quotient, so no division is needed.
        const odd_divisor dv = divisors[i];
        while (rest * dv.inverse <= dv.limit) rest *= dv.inverse;
    }
    return g / rest;
}

u128 smooth_part(u128 g) {
    if (fits64(g)) return smooth_part(static_cast<std::uint64_t>(g));
    u128 rest = g;
    for (std::int64_t p64 : primes) {
        auto p = static_cast<u128>(p64);
        if (p * p > rest) {
            if (rest <= largest_prime) rest = 1;
            return g / rest;
        }
        while (rest % p == 0) rest /= p;
    }
    return g / rest;
}

// Both members must be nonzero; normal64 and accumulate take a zero numerator out first. 6/-4
// becomes -3/2, while 20014/30021 keeps its common factor 10007, which is beyond the table.
void normalise(std::int64_t& n, std::int64_t& d) {
    if (n == d) {
        n = d = 1;
        return;
    }
    const bool negative = (n < 0) != (d < 0);
    std::uint64_t an = magnitude64(n), ad = magnitude64(d);
    const auto limit = static_cast<std::uint64_t>(exact_limit);
    if (an != 1 && ad != 1) {
        const std::uint64_t g = gcd_euclid(an, ad);
        if (g > 1) {
            const std::uint64_t s = smooth(g);
            // s divides both members, so it fits 32 bits too, and the narrower division is cheaper
            // on many processors.
            if ((an | ad) >> 32 == 0) {
                an = static_cast<std::uint32_t>(an) / static_cast<std::uint32_t>(s);
                ad = static_cast<std::uint32_t>(ad) / static_cast<std::uint32_t>(s);
            } else {
                an /= s;
                ad /= s;
            }
            // Too large to hold: the common factor beyond the table goes too.
            if ((an | ad) >= limit && s != g) {
                an /= g / s;
                ad /= g / s;
            }
        }
    }
    // One test covers both members as long as the limit is a power of two.
    if ((an | ad) >= limit) too_large();
    n = negative ? -static_cast<std::int64_t>(an) : static_cast<std::int64_t>(an);
    d = static_cast<std::int64_t>(ad);
}

fraction normal(i128 n, i128 d, bool neg0, bool dneg0) {
    if (n == d) return {1.0, 1.0};
    if (fits63(n) && fits63(d))
        return normal64(static_cast<std::int64_t>(n), static_cast<std::int64_t>(d), neg0, dneg0);
    // The table walk removes exactly the common factors made of the table's
    // primes; zeros stop it at once.
    if (n != 0 && d != 0) {
        u128 g = gcd(magnitude(n), magnitude(d));
        if (g > 1) {
            auto s = static_cast<i128>(smooth_part(g));
            n /= s;
            d /= s;
        }
        // As in normalise, the full gcd is removed only when a member is too large to hold.
        if (magnitude(n) >= exact_limit || magnitude(d) >= exact_limit) {
            auto rest = static_cast<i128>(gcd(magnitude(n), magnitude(d)));
            n /= rest;
            d /= rest;
        }
    }
    if (d < 0) {
        n = -n;
        d = -d;
        neg0 = !neg0;
    }
    if (n == 0) return {neg0 ? -0.0 : 0.0, 1.0};
    if (magnitude(n) >= exact_limit || magnitude(d) >= exact_limit) too_large();
    if (d == 0) return {static_cast<double>(n), dneg0 ? -0.0 : 0.0};
    return {static_cast<double>(n), static_cast<double>(d)};
}

void term_wide(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd, std::int64_t& tn,
               std::int64_t& td) {
    const fraction f = normal(i128{ln} * rn, i128{ld} * rd, false);
    tn = to_int(f.numerator);
    td = to_int(f.denominator);
}

void accumulate(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td) {
    std::int64_t num, den;
    if (cross_sum(sn, sd, tn, td, num, den)) {
        // A zero sum drops its denominator, so later terms are not multiplied by it.
        if (num == 0) {
            sn = 0;
            sd = 1;
            return;
        }
        sn = num;
        sd = den;
        normalise(sn, sd);
        return;
    }
    const fraction f = normal(i128{sn} * td + i128{tn} * sd, i128{sd} * td, false);
    sn = to_int(f.numerator);
    sd = to_int(f.denominator);
}

// d must be positive, as it is cast to unsigned. The whole gcd goes at once, with no regard to the
// table.
void settle_large(std::int64_t& n, std::int64_t& d) {
    const auto limit = static_cast<std::uint64_t>(exact_limit);
    const auto g = static_cast<std::int64_t>(gcd(magnitude64(n), static_cast<std::uint64_t>(d)));
    n /= g;
    d /= g;
    if (magnitude64(n) >= limit || static_cast<std::uint64_t>(d) >= limit) too_large();
}

// Both operands are reduced before the cross products, which keeps those small: 1/2 + 1/3 gives 3
// + 2 over 6. If a is not whole after that, the sum is formed in doubles.
fraction add_exact(fraction a, i128 tn, i128 td, bool tneg0, bool tdneg0) {
    fraction x = reducef(a.numerator, a.denominator);
    fraction t = normal(tn, td, tneg0, tdneg0);
    if (!whole(x.numerator) || !whole(x.denominator)) {
        return reducef(x.numerator * t.denominator + t.numerator * x.denominator,
                       x.denominator * t.denominator);
    }
    product left = times(x.numerator, t.denominator);
    product right = times(t.numerator, x.denominator);
    product den = times(x.denominator, t.denominator);
    // A zero sum is negative only where both products are negative zeros.
    return normal(left.value + right.value, den.value, left.neg0 && right.neg0, den.neg0);
}

}  // namespace ratmat::detail
