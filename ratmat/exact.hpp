#pragma once
// Exact arithmetic behind the fraction operations: products and sums of whole
// members are formed in 128-bit integers and normalised before they are stored.

#include <cmath>
#include <cstdint>

#include <ratmat/fraction.hpp>

namespace ratmat::detail {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

// Members of this magnitude or more cannot be held exactly in a double.
inline constexpr std::int64_t exact_limit = std::int64_t{1} << 53;

// A member the 128-bit path takes: a whole, finite double below 2^63.
inline bool whole(double x) {
    return std::fabs(x) < 0x1p63 && x == std::trunc(x);
}

inline i128 wide(double x) { return static_cast<i128>(static_cast<std::int64_t>(x)); }

// An exact product of two whole members; neg0 is the sign a zero product has
// in double arithmetic.
struct product {
    i128 value;
    bool neg0;
};

inline product times(double a, double b) {
    return {wide(a) * wide(b), std::signbit(a) != std::signbit(b)};
}

// Normal form of the exact pair n/d, as reducef gives it for doubles; where a
// member is still too large for a double the remaining common factor goes, and
// where even that is not enough the process fails.
fraction normal(i128 n, i128 d, bool neg0);

// a + t for a stored fraction a and an exact term t, both normalised first.
fraction add_exact(fraction a, i128 tn, i128 td, bool tneg0);

// The part of g whose prime factors are all in the table of primes.
std::uint64_t smooth_part(std::uint64_t g);
u128 smooth_part(u128 g);

std::uint64_t gcd(std::uint64_t a, std::uint64_t b);
u128 gcd(u128 a, u128 b);

}  // namespace ratmat::detail
