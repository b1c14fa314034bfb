#include <ratmat/exact.hpp>

#include <bit>

#include <ratmat/failure.hpp>

namespace ratmat::detail {

namespace {

constexpr std::uint64_t largest_prime = 9973;

bool fits64(u128 x) { return (x >> 64) == 0; }

int ctz128(u128 x) {
    auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

u128 magnitude(i128 x) { return x < 0 ? -static_cast<u128>(x) : static_cast<u128>(x); }

[[noreturn]] void too_large() {
    fail("\n ratmat error - value too large for exact arithmetic");
}

}  // namespace

std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    int shift = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

u128 gcd(u128 a, u128 b) {
    if (fits64(a) && fits64(b)) return gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    if (a == 0) return b;
    if (b == 0) return a;
    int shift = ctz128(a | b);
    a >>= ctz128(a);
    do {
        b >>= ctz128(b);
        if (a > b) std::swap(a, b);
        b -= a;
        if (fits64(a) && fits64(b))
            return static_cast<u128>(gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b))) << shift;
    } while (b != 0);
    return a << shift;
}

std::uint64_t smooth_part(std::uint64_t g) {
    if (g <= largest_prime) return g;
    // Strip the table's primes from the rest; what stays has only larger factors.
    std::uint64_t rest = g;
    for (std::int64_t p64 : primes) {
        auto p = static_cast<std::uint64_t>(p64);
        if (p * p > rest) {
            if (rest <= largest_prime) rest = 1;  // a prime of the table
            return g / rest;
        }
        while (rest % p == 0) rest /= p;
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

fraction normal(i128 n, i128 d, bool neg0) {
    if (n == d) return {1.0, 1.0};
    // The table walk removes exactly the common factors made of the table's
    // primes; zeros stop it at once.
    if (n != 0 && d != 0) {
        u128 g = gcd(magnitude(n), magnitude(d));
        if (g > 1) {
            auto s = static_cast<i128>(smooth_part(g));
            n /= s;
            d /= s;
        }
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
    return {static_cast<double>(n), static_cast<double>(d)};
}

fraction add_exact(fraction a, i128 tn, i128 td, bool tneg0) {
    fraction x = reducef(a.numerator, a.denominator);
    fraction t = normal(tn, td, tneg0);
    if (!whole(x.numerator) || !whole(x.denominator)) {
        return reducef(x.numerator * t.denominator + t.numerator * x.denominator,
                       x.denominator * t.denominator);
    }
    product left = times(x.numerator, t.denominator);
    product right = times(t.numerator, x.denominator);
    // A zero sum is negative only where both products are negative zeros.
    return normal(left.value + right.value, wide(x.denominator) * wide(t.denominator),
                  left.neg0 && right.neg0);
}

}  // namespace ratmat::detail
