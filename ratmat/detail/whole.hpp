#pragma once
// Whole numbers of 64 and 128 bits as the exactness rule meets them: its
// thresholds, whether a double holds a value, common factors and the part of
// one made of the table's primes.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <ratmat/fraction.hpp>

namespace ratmat::detail {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

// A double holds a whole number exactly where it has at most this many
// significant bits and is below 2^member_bits: these are the members of the
// data model.
inline constexpr int significand_bits = 53;
inline constexpr int member_bits = 1024;
// Every whole number below this is held.
inline constexpr std::uint64_t held_limit = std::uint64_t{1} << significand_bits;
// Whole numbers below this in magnitude fit a signed 64-bit integer (they
// are small), and the product of two of them fits 128 bits.
inline constexpr double small_end = 0x1p63;
// Whole numbers below this fit an unsigned 64-bit integer.
inline constexpr double unsigned_end = 0x1p64;
// The last (and largest) prime of the table.
inline constexpr std::uint64_t table_end = static_cast<std::uint64_t>(primes.back());

inline bool fits64(u128 x) { return (x >> 64) == 0; }
inline bool fits_int64(i128 x) { return x >= INT64_MIN && x <= INT64_MAX; }

// Significant bits of x, and its factors of 2 (x nonzero).
inline int bit_width128(u128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(x)));
}
inline int ctz128(u128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// Whether a double holds x (zero has no significant bits).
inline bool held(std::uint64_t x) {
    return x == 0 || static_cast<int>(std::bit_width(x)) - std::countr_zero(x) <= significand_bits;
}
inline bool held(u128 x) {
    if (fits64(x)) return held(static_cast<std::uint64_t>(x));
    return bit_width128(x) - ctz128(x) <= significand_bits;
}

// The double nearest x, by way of 64 bits where x fits them (quicker).
inline double to_double(i128 x) {
    return fits_int64(x) ? static_cast<double>(static_cast<std::int64_t>(x)) : static_cast<double>(x);
}

// |x| = m 2^shift for a whole, finite x other than zero: m is the
// significand's whole part, below 2^53, and shift is at least 0.
struct significand {
    std::uint64_t m;
    int shift;
};
inline significand split(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    constexpr int fraction_bits = significand_bits - 1;
    constexpr int bias = 1023 + fraction_bits;
    std::uint64_t m = (bits & ((std::uint64_t{1} << fraction_bits) - 1)) | (std::uint64_t{1} << fraction_bits);
    int shift = static_cast<int>((bits >> fraction_bits) & 0x7ff) - bias;
    if (shift < 0) {  // only zero bits go: x is whole
        m >>= -shift;
        shift = 0;
    }
    return {m, shift};
}

inline std::uint64_t magnitude(std::int64_t x) {
    return x < 0 ? -static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
}
inline u128 magnitude(i128 x) { return x < 0 ? -static_cast<u128>(x) : static_cast<u128>(x); }

// gcd of two numbers below 128.
constexpr std::array<std::array<std::uint8_t, 128>, 128> make_gcd_table() {
    std::array<std::array<std::uint8_t, 128>, 128> t{};
    for (unsigned a = 0; a < 128; ++a)
        for (unsigned b = 0; b < 128; ++b) {
            unsigned x = a, y = b;
            while (y != 0) {
                const unsigned r = x % y;
                x = y;
                y = r;
            }
            t[a][b] = static_cast<std::uint8_t>(x);
        }
    return t;
}
inline constexpr auto gcd_table = make_gcd_table();

// gcd(a, b) for a, b >= 1: Euclid's remainders down to the table. Quicker than
// the binary gcd on the members met here, often of quite different sizes.
inline std::uint64_t gcd_euclid(std::uint64_t a, std::uint64_t b) {
    if (a > b) {
        const std::uint64_t t = a;
        a = b;
        b = t;
    }
    while (a >= 128) {
        const std::uint64_t r = b % a;
        if (r == 0) return a;
        b = a;
        a = r;
    }
    return gcd_table[a][b < 128 ? b : b % a];
}

// gcd(a, b) for any a, b; gcd(0, b) = b.
inline std::uint64_t gcd64(std::uint64_t a, std::uint64_t b) { return a == 0 ? b : b == 0 ? a : gcd_euclid(a, b); }
// The same for 128 bits: binary steps while both are wider than 64 bits,
// then one remainder and Euclid's in 64 bits.
u128 gcd128(u128 a, u128 b);

// The part of g whose prime factors are all in the table of primes.
std::uint64_t smooth_part(std::uint64_t g);
u128 smooth_part(u128 g);
inline std::uint64_t smooth(std::uint64_t g) { return g <= table_end ? g : smooth_part(g); }

// smooth for the common factors met in one call, remembering the last few:
// the same factors recur (those of a pivot in every entry of its rows), and
// one with a prime beyond the table costs a pass over the whole table (and
// one of more than 64 bits always does).
class smooth_memo {
public:
    std::uint64_t smooth(std::uint64_t g) {
        if (g <= table_end) return g;
        const auto slot = static_cast<unsigned>((g * 0x9e3779b97f4a7c15u) >> (64 - slot_bits));
        if ((filled_ >> slot & 1u) != 0 && key_[slot] == g) return value_[slot];
        std::uint64_t s = 0;
        // A multiple of a part beyond the table met before has the smooth part
        // of its quotient, a smaller number.
        for (int k = 0; k < cofactors_; ++k)
            if (g % cofactor_[k] == 0) {
                s = detail::smooth(g / cofactor_[k]);
                break;
            }
        if (s == 0) {
            s = smooth_part(g);
            const std::uint64_t rest = g / s;
            if (rest > most_scanned) {
                cofactor_[next_] = rest;
                next_ = (next_ + 1) % most_cofactors;
                if (cofactors_ < most_cofactors) ++cofactors_;
            }
        }
        key_[slot] = g;
        value_[slot] = s;
        filled_ |= std::uint32_t{1} << slot;
        return s;
    }
    u128 smooth(u128 g) {
        if (fits64(g)) return smooth(static_cast<std::uint64_t>(g));
        const auto folded = static_cast<std::uint64_t>(g) ^ static_cast<std::uint64_t>(g >> 64);
        const auto slot = static_cast<unsigned>((folded * 0x9e3779b97f4a7c15u) >> (64 - wide_slot_bits));
        if ((wide_filled_ >> slot & 1u) != 0 && wide_key_[slot] == g) return wide_value_[slot];
        const u128 s = smooth_part(g);
        wide_key_[slot] = g;
        wide_value_[slot] = s;
        wide_filled_ |= std::uint32_t{1} << slot;
        return s;
    }

private:
    // Measured on the inverse programs' fraction fill at orders 7 and 8: with
    // no memo they took 1.6 to 1.8 times as long; 8 or 128 slots, and 1 or 8
    // cofactors, were within 3 % of these.
    static constexpr int slot_bits = 5;
    static constexpr int most_cofactors = 4;
    // A part beyond the table above this took a pass over the whole table.
    static constexpr std::uint64_t most_scanned = table_end * table_end;
    std::uint32_t filled_ = 0;  // a slot is read only once written
    int cofactors_ = 0, next_ = 0;
    std::uint64_t key_[1 << slot_bits];
    std::uint64_t value_[1 << slot_bits];
    std::uint64_t cofactor_[most_cofactors];
    // The same for common factors of 65 to 128 bits, remembered by themselves.
    // Measured on the inverse programs' fills, fractions at order 8 and whole
    // entries at order 12: without them 4 and 9 % longer than with 8 slots;
    // 32 slots 0.5 and 3 % less.
    static constexpr int wide_slot_bits = 5;
    std::uint32_t wide_filled_ = 0;
    u128 wide_key_[1 << wide_slot_bits];
    u128 wide_value_[1 << wide_slot_bits];
};

}  // namespace ratmat::detail
