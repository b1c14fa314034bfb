#include <ratmat/detail/small.hpp>

#include <utility>

#include <ratmat/detail/layout.hpp>

namespace ratmat::detail {

namespace {

bool fits64(u128 x) { return (x >> 64) == 0; }

int ctz128(u128 x) {
    auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

u128 magnitude(i128 x) { return x < 0 ? -static_cast<u128>(x) : static_cast<u128>(x); }

// Divisibility by an odd prime p without dividing: x is a multiple of p exactly
// when x * inverse (mod 2^64) is at most limit, and that product is then x / p.
struct odd_divisor {
    std::uint64_t inverse;
    std::uint64_t limit;
};

constexpr std::array<odd_divisor, primes.size()> make_divisors() {
    std::array<odd_divisor, primes.size()> out{};
    for (std::size_t i = 1; i < primes.size(); ++i) {
        const auto p = static_cast<std::uint64_t>(primes[i]);
        std::uint64_t inv = p;  // correct to 3 bits; each step doubles that
        for (int step = 0; step < 5; ++step) inv *= 2 - p * inv;
        out[i] = {inv, ~std::uint64_t{0} / p};
    }
    return out;
}

constexpr auto divisors = make_divisors();

// The store step's exactness rule on nonzero magnitudes in the walk's normal
// form, a member 2^53 or more: kept as it stands where a double holds both
// members; else the rest of the common factor goes too, and the result must
// then be held. n/d := the result where it is also small.
template <class I, class U>
[[gnu::noinline, gnu::cold]] bool past_limit(I& n, I& d, U an, U ad, bool negative) {
    if (!held(an) || !held(ad)) {
        const auto rest = static_cast<U>(gcd128(an, ad));
        an /= rest;
        ad /= rest;
        if (!held(an) || !held(ad)) return false;  // the store step fails
    }
    if (an >= small_end || ad >= small_end) return false;
    n = negative ? -static_cast<I>(an) : static_cast<I>(an);
    d = static_cast<I>(ad);
    return true;
}

}  // namespace

bool held(u128 x) {
    if (fits64(x)) return held(static_cast<std::uint64_t>(x));
    const int width = 128 - std::countl_zero(static_cast<std::uint64_t>(x >> 64));
    return width - ctz128(x) <= 53;
}

bool add_cross(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td, smooth_memo& memo) {
    std::int64_t num, den;
    if (cross_sum(sn, sd, tn, td, num, den)) {
        if (num == 0) {
            sn = 0;
            sd = 1;
            return true;
        }
        sn = num;
        sd = den;
        return normalise(sn, sd, memo);
    }
    i128 n = i128{sn} * td + i128{tn} * sd, d = i128{sd} * td;
    if (n == 0) {
        sn = 0;
        sd = 1;
        return true;
    }
    if (!normalise(n, d, memo)) return false;
    sn = static_cast<std::int64_t>(n);
    sd = static_cast<std::int64_t>(d);
    return true;
}

bool sum_past_limit(std::int64_t& sn, std::int64_t& sd, std::int64_t num, std::int64_t den, smooth_memo& memo) {
    if (!normalise(num, den, memo)) return false;
    sn = num;
    sd = den;
    return true;
}

bool term_wide(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd, std::int64_t& tn,
               std::int64_t& td, smooth_memo& memo) {
    i128 n = i128{ln} * rn, d = i128{ld} * rd;
    if (!normalise(n, d, memo)) return false;
    tn = static_cast<std::int64_t>(n);
    td = static_cast<std::int64_t>(d);
    return true;
}

bool scale_past_limit(double* entry, double by_numerator, double by_denominator) {
    i128 n = i128{to_int(entry[0])} * to_int(by_numerator), d = i128{to_int(entry[1])} * to_int(by_denominator);
    if (held(magnitude(n)) && held(magnitude(d))) {
        if (magnitude(n) >= small_end || magnitude(d) >= small_end) return false;
        entry[0] *= by_numerator;  // exact
        entry[1] *= by_denominator;
        return true;
    }
    if (n == 0) {  // zero over a denominator no double holds: the sign step, then 1
        const double zero = entry[0] * by_numerator;
        entry[0] = d < 0 ? -zero : zero;
        entry[1] = 1.0;
        return true;
    }
    smooth_memo memo;
    if (!normalise(n, d, memo)) return false;
    entry[0] = static_cast<double>(n);
    entry[1] = static_cast<double>(d);
    return true;
}

bool small_block(const rmatrix* m, int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
        const double* x = at(m, r, 0);
        for (int j = 0; j < 2 * columns; j += 2)
            if (!small_entry(x[j], x[j + 1])) return false;
    }
    return true;
}

u128 gcd128(u128 a, u128 b) {
    if (fits64(a) && fits64(b)) return gcd64(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    if (a == 0) return b;
    if (b == 0) return a;
    const int shift = ctz128(a | b);
    a >>= ctz128(a);
    b >>= ctz128(b);
    // Both odd: a difference is even, and its factors of 2 are not common.
    while (!fits64(a) && !fits64(b)) {
        if (a > b) std::swap(a, b);
        b -= a;
        if (b == 0) return a << shift;
        b >>= ctz128(b);
    }
    if (!fits64(a)) std::swap(a, b);
    const auto narrow = static_cast<std::uint64_t>(a);
    const auto r = static_cast<std::uint64_t>(b % narrow);
    return static_cast<u128>(r == 0 ? narrow : gcd_euclid(narrow, r)) << shift;
}

namespace {

// rest with the table's primes from index i on divided out, for odd rest free
// of those before: 1 where what stays is 1 or a prime of the table.
std::uint64_t strip(std::uint64_t rest, std::size_t i) {
    for (; i < primes.size(); ++i) {
        const auto p = static_cast<std::uint64_t>(primes[i]);
        if (p * p > rest) return rest <= static_cast<std::uint64_t>(primes.back()) ? 1 : rest;
        const odd_divisor dv = divisors[i];
        while (rest * dv.inverse <= dv.limit) rest *= dv.inverse;
    }
    return rest;
}

// The same divisibility test for 128-bit numbers.
struct odd_divisor128 {
    u128 inverse;
    u128 limit;
};

constexpr std::array<odd_divisor128, primes.size()> make_divisors128() {
    std::array<odd_divisor128, primes.size()> out{};
    for (std::size_t i = 1; i < primes.size(); ++i) {
        const auto p = static_cast<u128>(primes[i]);
        u128 inv = p;
        for (int step = 0; step < 6; ++step) inv *= 2 - p * inv;
        out[i] = {inv, ~u128{0} / p};
    }
    return out;
}

constexpr auto divisors128 = make_divisors128();

}  // namespace

std::uint64_t smooth_part(std::uint64_t g) {
    if (g <= static_cast<std::uint64_t>(primes.back())) return g;  // every factor of such g is in the table
    // Strip the table's primes from the rest; what stays has only larger factors.
    return g / strip(g >> std::countr_zero(g), 1);
}

u128 smooth_part(u128 g) {
    if (fits64(g)) return smooth_part(static_cast<std::uint64_t>(g));
    u128 rest = g >> ctz128(g);
    std::size_t i = 1;
    for (; i < primes.size() && !fits64(rest); ++i) {  // p^2 < 2^64 <= rest
        const odd_divisor128 dv = divisors128[i];
        while (rest * dv.inverse <= dv.limit) rest *= dv.inverse;
    }
    if (fits64(rest)) rest = strip(static_cast<std::uint64_t>(rest), i);
    return g / rest;
}

bool normalise_past_limit(std::int64_t& n, std::int64_t& d, std::uint64_t an, std::uint64_t ad, bool negative) {
    return past_limit(n, d, an, ad, negative);
}

bool normalise(i128& n, i128& d, smooth_memo& memo) {
    if (n == d) {
        n = d = 1;
        return true;
    }
    if (n > INT64_MIN && n <= INT64_MAX && d > INT64_MIN && d <= INT64_MAX) {
        auto n64 = static_cast<std::int64_t>(n), d64 = static_cast<std::int64_t>(d);
        if (!normalise(n64, d64, memo)) return false;
        n = n64;
        d = d64;
        return true;
    }
    const bool negative = (n < 0) != (d < 0);
    u128 an = magnitude(n), ad = magnitude(d);
    const u128 g = gcd128(an, ad);
    if (g > 1) {
        const u128 s = fits64(g) ? memo.smooth(static_cast<std::uint64_t>(g)) : smooth_part(g);
        an /= s;
        ad /= s;
    }
    if ((an | ad) >= static_cast<u128>(exact_limit)) return past_limit(n, d, an, ad, negative);
    n = negative ? -static_cast<i128>(an) : static_cast<i128>(an);
    d = static_cast<i128>(ad);
    return true;
}

}  // namespace ratmat::detail
