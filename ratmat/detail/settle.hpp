#pragma once
// The settle step: the one place where the exactness rule (exact.hpp) is
// applied, for whole numbers of every width. A pair n/d is brought to the
// walk's normal form (settle), then kept where doubles hold both members, or
// else has the rest of its common factor taken out, or else ends the routine
// on the named failure (settle_normal). Pairs come in three widths:
// - pair_small: members below 2^63 in 64 bits (the fast routines' 64-bit
//   path), already in the walk's normal form: it has only the operations of
//   the exactness rule (held, common_factor, divide, to_fraction), which
//   settle_normal and settle_rest use;
// - pair_128: members below 2^127 in 128 bits;
// - pair_wide: members in limbs, the denominator a product of two members;
// the last two have those and the walk's own (equal, numerator_zero,
// denominator_negative, negate), which settle uses.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/whole.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat::detail {

// "\n routine() error - value too large for exact arithmetic", then the
// library's failure path.
[[noreturn]] void too_large(const char* routine);

// A pair in the walk's normal form, members below 2^63: the denominator
// positive, the numerator not zero.
struct pair_small {
    std::int64_t n;
    std::int64_t d;

    bool held() const {
        const std::uint64_t an = magnitude(n), ad = static_cast<std::uint64_t>(d);
        return (an | ad) < held_limit || (detail::held(an) && detail::held(ad));
    }
    bool denominator_zero() const { return false; }
    std::uint64_t common_factor() const { return gcd_euclid(magnitude(n), static_cast<std::uint64_t>(d)); }
    void divide(std::uint64_t g) {
        n /= static_cast<std::int64_t>(g);
        d /= static_cast<std::int64_t>(g);
    }
    fraction to_fraction() const { return {static_cast<double>(n), static_cast<double>(d)}; }
};

// A pair of 128 bits, members below 2^127 in magnitude.
struct pair_128 {
    i128 n;
    i128 d;
    bool zero_negative;              // the sign of a zero numerator
    bool denominator_zero_negative;  // and of a zero denominator

    bool equal() const { return n == d; }
    bool numerator_zero() const { return n == 0; }
    bool denominator_zero() const { return d == 0; }
    bool denominator_negative() const { return d < 0; }
    u128 common_factor() const { return gcd128(magnitude(n), magnitude(d)); }
    void divide(u128 g);
    void negate() {
        n = -n;
        d = -d;
    }
    bool held() const { return detail::held(magnitude(n)) && detail::held(magnitude(d)); }
    fraction to_fraction() const;
};

// A pair in limbs whose denominator is a member or the product of two, so
// that its part free of factors 2 is below 2^106: so is that of a common
// factor, which is that odd part times a power of 2.
struct pair_wide {
    struct factor {
        u128 odd;
        int twos;
    };

    wide n;
    wide d;
    bool zero_negative;
    bool denominator_zero_negative;

    bool equal() const { return n == d; }
    bool numerator_zero() const { return n.is_zero(); }
    bool denominator_zero() const { return d.is_zero(); }
    bool denominator_negative() const { return d.negative(); }
    factor common_factor() const;
    void divide(factor g);
    void negate() {
        n.negate();
        d.negate();
    }
    bool held() const { return n.held() && d.held(); }
    fraction to_fraction() const {
        return {n.to_double(), d.is_zero() && denominator_zero_negative ? -0.0 : d.to_double()};
    }
};

// The table's part of a common factor.
inline std::uint64_t table_part(std::uint64_t g, smooth_memo& memo) { return memo.smooth(g); }
inline u128 table_part(u128 g, smooth_memo& memo) { return memo.smooth(g); }
inline pair_wide::factor table_part(pair_wide::factor g, smooth_memo& memo) {
    return {memo.smooth(g.odd), g.twos};  // 2 is a prime of the table
}

// Where a member is not held: the rest of the common factor out, and the
// failure where a member is still not held.
template <class Pair>
[[gnu::cold, gnu::noinline]] fraction settle_rest(Pair p, const char* routine) {
    if (!p.denominator_zero()) p.divide(p.common_factor());  // a zero member has no common factor
    if (!p.held()) too_large(routine);
    return p.to_fraction();
}

// The exactness rule on a pair in the walk's normal form.
template <class Pair>
[[nodiscard]] inline fraction settle_normal(Pair p, const char* routine) {
    if (p.held()) return p.to_fraction();
    return settle_rest(p, routine);
}

// The walk's normal form of a pair, then the exactness rule.
template <class Pair>
[[nodiscard]] fraction settle(Pair p, smooth_memo& memo, const char* routine) {
    // Equal members.
    if (p.equal()) return {1.0, 1.0};
    // Zero: the walk stops at once, the sign step negates the zero over a
    // negative denominator, and the denominator becomes 1.
    if (p.numerator_zero()) return {p.zero_negative != p.denominator_negative() ? -0.0 : 0.0, 1.0};
    // The walk divides out exactly the common primes of the table, all of
    // them, every time they occur: the table's part of the gcd. A zero
    // denominator stops it at once.
    if (!p.denominator_zero()) p.divide(table_part(p.common_factor(), memo));
    // Sign.
    if (p.denominator_negative()) p.negate();
    return settle_normal(p, routine);
}

// The exact numerator over the product of the members d1 and d2, settled;
// routine names the routine in the failure message.
fraction settle(const exact& numerator, double d1, double d2, smooth_memo& memo, const char* routine);
fraction settle(const exact& numerator, double d1, double d2, const char* routine);

}  // namespace ratmat::detail
