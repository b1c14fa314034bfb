#pragma once
// The 64-bit arithmetic of the kernels. A small entry is a pair of whole
// members below 2^63 in magnitude with a nonzero denominator: every such
// member fits 64 bits, and their products and sums of two products fit 128.
// Every result a kernel stores is small and is what the store step gives:
// below 2^53 any whole number is held by a double; past that a normal form is
// kept only where a double holds both members, after the rest of the common
// factor is out where one does not. Where a result would not be small (a member
// of 2^63 or more, or one no double holds), a routine here returns false and
// the kernel leaves the work to the reference, which applies the exactness
// rule to it.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat::detail {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

// Every whole number below this is held exactly by a double.
inline constexpr std::int64_t exact_limit = std::int64_t{1} << 53;
// The members of small entries are below this in magnitude.
inline constexpr std::uint64_t small_end = std::uint64_t{1} << 63;

// A whole double below 2^63 in magnitude.
inline bool small_member(double x) {
    return std::fabs(x) < 0x1p63 && static_cast<double>(static_cast<std::int64_t>(x)) == x;
}

inline bool small_entry(double n, double d) { return small_member(n) && small_member(d) && d != 0; }

// Whether a double holds the whole number x: 53 significant bits at most
// (zero has none).
inline bool held(std::uint64_t x) {
    return x == 0 || static_cast<int>(std::bit_width(x)) - std::countr_zero(x) <= 53;
}
bool held(u128 x);

// Every entry of the rows x columns block of m is small.
bool small_block(const rmatrix* m, int rows, int columns);

inline std::int64_t to_int(double x) { return static_cast<std::int64_t>(x); }

inline std::uint64_t magnitude64(std::int64_t x) {
    return x < 0 ? -static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
}

// gcd of two numbers below 128.
constexpr std::array<std::array<std::uint8_t, 128>, 128> make_small_gcd() {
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
inline constexpr auto small_gcd = make_small_gcd();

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
    return small_gcd[a][b < 128 ? b : b % a];
}

// gcd(a, b) for any a, b; gcd(0, b) = b.
inline std::uint64_t gcd64(std::uint64_t a, std::uint64_t b) { return a == 0 ? b : b == 0 ? a : gcd_euclid(a, b); }
// The same for 128 bits: binary steps while both are wider than 64 bits,
// then one remainder and Euclid's in 64 bits.
u128 gcd128(u128 a, u128 b);

// The part of g whose prime factors are all in the table of primes.
std::uint64_t smooth_part(std::uint64_t g);
u128 smooth_part(u128 g);
inline std::uint64_t smooth(std::uint64_t g) {
    return g <= static_cast<std::uint64_t>(primes.back()) ? g : smooth_part(g);
}

// smooth for the common factors met in one kernel call, remembering the last
// few: the same factors recur (those of a pivot in every entry of its rows),
// and one with a prime beyond the table costs a pass over the whole table.
class smooth_memo {
public:
    std::uint64_t smooth(std::uint64_t g) {
        if (g <= static_cast<std::uint64_t>(primes.back())) return g;
        const auto slot = static_cast<unsigned>((g * 0x9e3779b97f4a7c15u) >> (64 - slot_bits));
        if ((filled_ >> slot & 1u) != 0 && key_[slot] == g) return value_[slot];
        std::uint64_t s = 0;
        // A multiple of a part beyond the table met before has the smooth part
        // of its quotient, a smaller number.
        for (int k = 0; k < cofactors_; ++k)
            if (g % cofactor_[k] == 0) {
                s = ratmat::detail::smooth(g / cofactor_[k]);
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

private:
    static constexpr int slot_bits = 5;
    static constexpr int most_cofactors = 4;
    // A part beyond the table above this took a pass over the whole table.
    static constexpr std::uint64_t most_scanned = 9973ull * 9973ull;
    std::uint32_t filled_ = 0;  // a slot is read only once written
    int cofactors_ = 0, next_ = 0;
    std::uint64_t key_[1 << slot_bits];
    std::uint64_t value_[1 << slot_bits];
    std::uint64_t cofactor_[most_cofactors];
};

// n/d in normal form in place, for nonzero members below 2^63 in magnitude:
// equal members as 1/1, the table's common factors out, denominator positive;
// where a member is then 2^53 or more and a double does not hold it, the rest
// of the common factor out too, as the store step does. False where a member
// is then not held, or 2^63 or more.
// normalise where the magnitudes an, ad in the walk's normal form have a
// member of 2^53 or more: the exactness rule of the store step.
[[nodiscard]] bool normalise_past_limit(std::int64_t& n, std::int64_t& d, std::uint64_t an, std::uint64_t ad,
                                        bool negative);

[[nodiscard]] inline bool normalise(std::int64_t& n, std::int64_t& d, smooth_memo& memo) {
    if (n == d) {
        n = d = 1;
        return true;
    }
    const bool negative = (n < 0) != (d < 0);
    std::uint64_t an = magnitude64(n), ad = magnitude64(d);
    if (an != 1 && ad != 1) {
        const std::uint64_t g = gcd_euclid(an, ad);
        if (g > 1) {
            const std::uint64_t s = memo.smooth(g);
            if ((an | ad) >> 32 == 0) {
                an = static_cast<std::uint32_t>(an) / static_cast<std::uint32_t>(s);
                ad = static_cast<std::uint32_t>(ad) / static_cast<std::uint32_t>(s);
            } else {
                an /= s;
                ad /= s;
            }
        }
    }
    if ((an | ad) >= static_cast<std::uint64_t>(exact_limit)) return normalise_past_limit(n, d, an, ad, negative);
    n = negative ? -static_cast<std::int64_t>(an) : static_cast<std::int64_t>(an);
    d = static_cast<std::int64_t>(ad);
    return true;
}

// The same for an exact pair of 128-bit members.
[[nodiscard]] bool normalise(i128& n, i128& d, smooth_memo& memo);

// A product or sum that fits the 64-bit routines.
inline bool fits64(std::int64_t x) { return x != INT64_MIN; }

// term where a product does not fit 64 bits.
[[nodiscard]] bool term_wide(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd, std::int64_t& tn,
                             std::int64_t& td, smooth_memo& memo);

// tn/td := the term (ln/ld)(rn/rd) in normal form; all members nonzero and small.
[[nodiscard]] inline bool term(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd,
                               std::int64_t& tn, std::int64_t& td, smooth_memo& memo) {
    if (!__builtin_mul_overflow(ln, rn, &tn) && !__builtin_mul_overflow(ld, rd, &td) && fits64(tn) && fits64(td))
        return normalise(tn, td, memo);
    return term_wide(ln, ld, rn, rd, tn, td, memo);
}

// entry := the entry times by_numerator/by_denominator, all small, where a
// product is 2^53 or more: the exact products where doubles hold both, else
// their normal form, as the store step gives it. False where that is not small.
[[nodiscard]] bool scale_past_limit(double* entry, double by_numerator, double by_denominator);

// Whether a unit factor 1/1 or -1/1 times n/d, in normal form, is n/d with
// its sign: everywhere but -q/q with q > 1 (free of the table's primes, so
// normal), whose negation q/q is 1/1.
inline bool signs_as_is(std::int64_t n, std::int64_t d) { return (n != -d) | (d == 1); }

// The term where one factor is known to be in normal form and to sign as it
// is (above): a unit factor times it is that factor with its sign.
[[nodiscard]] inline bool product_term(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd,
                                       bool left_normal, bool right_normal, std::int64_t& tn, std::int64_t& td,
                                       smooth_memo& memo) {
    if (right_normal && ld == 1 && (ln == 1 || ln == -1)) {
        tn = ln * rn;
        td = rd;
    } else if (left_normal && rd == 1 && (rn == 1 || rn == -1)) {
        tn = ln * rn;
        td = ld;
    } else {
        return term(ln, ld, rn, rd, tn, td, memo);
    }
    return true;
}

// num/den := sn/sd + tn/td cross-multiplied, where that fits 64 bits.
inline bool cross_sum(std::int64_t sn, std::int64_t sd, std::int64_t tn, std::int64_t td, std::int64_t& num,
               std::int64_t& den) {
    std::int64_t left, right;
    return !__builtin_mul_overflow(sn, td, &left) && !__builtin_mul_overflow(tn, sd, &right) &&
           !__builtin_add_overflow(left, right, &num) && !__builtin_mul_overflow(sd, td, &den) && fits64(num) &&
           fits64(den);
}

// sn/sd += tn/td by the whole cross-multiplied sum.
[[nodiscard]] bool add_cross(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td, smooth_memo& memo);

// sn/sd := num/den, a sum with a member of 2^53 or more whose common factor
// holds none of the table's primes, in normal form.
[[nodiscard]] bool sum_past_limit(std::int64_t& sn, std::int64_t& sd, std::int64_t num, std::int64_t den,
                                  smooth_memo& memo);

// num/den := sn/sd + tn/td, both in normal form with positive denominators,
// in normal form but for the exactness rule; g = gcd(sd, td) > 1. No prime of
// the table can divide the whole cross-multiplied sum and sd td unless it
// divides g (it would divide one pair's members), so with a = sd/g, b = td/g
// that sum's normal form is r (sn b + tn a)/s over r sd b/s, where r is g
// without its table primes and s the gcd of sn b + tn a with g's table part.
// False where a product does not fit 64 bits.
[[nodiscard]] inline bool sum_by_common_factor(std::int64_t sn, std::int64_t sd, std::int64_t tn, std::int64_t td,
                                               std::uint64_t g, std::int64_t& num, std::int64_t& den,
                                               smooth_memo& memo) {
    const auto gi = static_cast<std::int64_t>(g);
    const std::int64_t a = sd / gi, b = td / gi;
    std::int64_t left, right;
    if (__builtin_mul_overflow(sn, b, &left) || __builtin_mul_overflow(tn, a, &right) ||
        __builtin_add_overflow(left, right, &num) || __builtin_mul_overflow(sd, b, &den) || !fits64(num))
        return false;
    if (num == 0) return true;
    const std::uint64_t table_part = memo.smooth(g);
    const auto s = static_cast<std::int64_t>(gcd_euclid(magnitude64(num), table_part));
    num /= s;
    den /= s;
    const auto r = static_cast<std::int64_t>(g / table_part);
    return r == 1 || (!__builtin_mul_overflow(num, r, &num) && !__builtin_mul_overflow(den, r, &den) &&
                      fits64(num) && fits64(den));
}

// sn/sd += tn/td: both nonzero, small, in normal form with positive
// denominators; the sum in normal form, a zero sum as 0/1. The common
// factor is found from that of the denominators: where they have none, the
// cross-multiplied sum is in normal form as it stands.
[[nodiscard]] inline bool add_to_sum(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td,
                                     smooth_memo& memo) {
    std::int64_t num, den;
    const std::uint64_t g =
        sd == 1 || td == 1 ? 1 : gcd_euclid(static_cast<std::uint64_t>(sd), static_cast<std::uint64_t>(td));
    const bool fits = g == 1 ? cross_sum(sn, sd, tn, td, num, den)
                             : sum_by_common_factor(sn, sd, tn, td, g, num, den, memo);
    if (!fits) return add_cross(sn, sd, tn, td, memo);
    if (num == 0) {
        sn = 0;
        sd = 1;
        return true;
    }
    if (num == den) num = den = 1;
    // Past the limit the exactness rule may take the rest of the common factor.
    if (((magnitude64(num) | static_cast<std::uint64_t>(den)) >> 53) != 0) return sum_past_limit(sn, sd, num, den, memo);
    sn = num;
    sd = den;
    return true;
}


// The sum of a running sum of mulm and a nonzero term. The running sum starts
// as 0/1 and is in normal form after every step, never a negative zero, so a
// term with a zero factor leaves it as it is and its first other term becomes
// the sum as it stands once normalised.
[[nodiscard]] inline bool add_term(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td,
                                   smooth_memo& memo) {
    if (sn == 0) {
        sn = tn;
        sd = td;
        return true;
    }
    return add_to_sum(sn, sd, tn, td, memo);
}

}  // namespace ratmat::detail
