#include <ratmat/detail/whole.hpp>

#include <utility>

namespace ratmat::detail {

namespace {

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

// The same test for 128-bit numbers.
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

// rest with the table's primes from index i on divided out, for odd rest free
// of those before: 1 where what stays is 1 or a prime of the table.
std::uint64_t strip(std::uint64_t rest, std::size_t i) {
    for (; i < primes.size(); ++i) {
        const auto p = static_cast<std::uint64_t>(primes[i]);
        if (p * p > rest) return rest <= table_end ? 1 : rest;
        const odd_divisor dv = divisors[i];
        while (rest * dv.inverse <= dv.limit) rest *= dv.inverse;
    }
    return rest;
}

}  // namespace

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

std::uint64_t smooth_part(std::uint64_t g) {
    if (g <= table_end) return g;  // every factor of such g is in the table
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

}  // namespace ratmat::detail
