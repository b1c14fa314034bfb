#pragma once
// The arithmetic of the fast routines on one entry: the term of a product and
// the running sum it is added to, on entries whose members are whole and
// finite with nonzero denominators, at any magnitude. Each gives what
// reference::mulm gives at the same step.
//
// The 64-bit path takes small entries (small_entry: both members below 2^63,
// so that 64 bits hold them) where the products it forms fit 64 bits; it
// finds the walk's normal form by the gcd and the table's part of it, which
// is what the walk removes, and settles it. Everything else is formed as an
// exact value (128 bits, else wide) and settled as the reference settles it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/detail/whole.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat::detail {

// The bits of a double: std::bit_cast, or the builtin it is made of where the
// standard library lacks it (emscripten's).
constexpr std::uint64_t bits_of(double x) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<std::uint64_t>(x);
#else
    return __builtin_bit_cast(std::uint64_t, x);
#endif
}

// The exponent field of a double: below that of small_end (2^63) exactly
// where the magnitude is below it (NaN and the infinities have the largest).
// By the bits, as unit_of.
constexpr unsigned exponent_field(double x) {
    return static_cast<unsigned>(bits_of(x) >> 52) & 0x7ffu;
}
inline constexpr unsigned small_exponents = exponent_field(small_end);
inline bool small_entry(fraction f) {
    return std::max(exponent_field(f.numerator), exponent_field(f.denominator)) < small_exponents;
}
inline bool small_entries(fraction a, fraction b) {
    return std::max(std::max(exponent_field(a.numerator), exponent_field(a.denominator)),
                    std::max(exponent_field(b.numerator), exponent_field(b.denominator))) < small_exponents;
}
inline std::int64_t to_int(double x) { return static_cast<std::int64_t>(x); }

inline pair_small to_small(fraction f) { return {to_int(f.numerator), to_int(f.denominator)}; }

// A product or sum that 64 bits hold with its magnitude.
inline bool fits_small(std::int64_t x) { return x != INT64_MIN; }

// The settle step's last resort for a pair of the 64-bit path: its result
// is no larger.
[[gnu::cold]] inline pair_small settle_small_rest(pair_small p, const char* routine) {
    const fraction f = settle_rest(p, routine);
    return {to_int(f.numerator), to_int(f.denominator)};
}

// n/d settled: nonzero members below 2^63 in magnitude.
[[nodiscard]] inline pair_small settle_small(std::int64_t n, std::int64_t d, smooth_memo& memo, const char* routine) {
    if (n == d) return {1, 1};
    const bool negative = (n < 0) != (d < 0);
    std::uint64_t an = magnitude(n), ad = magnitude(d);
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
    const auto sn = static_cast<std::int64_t>(an);
    const pair_small p{negative ? -sn : sn, static_cast<std::int64_t>(ad)};
    return p.held() ? p : settle_small_rest(p, routine);
}

// The term l r beyond the 64-bit path, and the sum s + t.
fraction term_beyond_small(fraction l, fraction r, smooth_memo& memo, const char* routine);
fraction add_beyond_small(fraction s, fraction t, smooth_memo& memo, const char* routine);

// t := the term l r settled, for nonzero small entries l and r, where the
// products fit 64 bits; false otherwise.
[[nodiscard]] inline bool term_small(pair_small l, pair_small r, pair_small& t, smooth_memo& memo,
                                     const char* routine) {
    std::int64_t tn, td;
    if (__builtin_mul_overflow(l.n, r.n, &tn) || __builtin_mul_overflow(l.d, r.d, &td) || !fits_small(tn) ||
        !fits_small(td))
        return false;
    t = settle_small(tn, td, memo, routine);
    return true;
}

// num/den := sn/sd + tn/td, both in normal form with positive denominators,
// in the walk's normal form; g = gcd(sd, td) > 1. No prime of the table can
// divide the whole cross-multiplied sum and sd td unless it divides g (it
// would divide one pair's members), so with a = sd/g, b = td/g that sum's
// normal form is r (sn b + tn a)/s over r sd b/s, where r is g without its
// table primes and s the gcd of sn b + tn a with g's table part. False where
// a product does not fit 64 bits.
[[nodiscard]] inline bool add_by_common_factor(std::int64_t sn, std::int64_t sd, std::int64_t tn, std::int64_t td,
                                               std::uint64_t g, std::int64_t& num, std::int64_t& den,
                                               smooth_memo& memo) {
    const auto gi = static_cast<std::int64_t>(g);
    const std::int64_t a = sd / gi, b = td / gi;
    std::int64_t left, right;
    if (__builtin_mul_overflow(sn, b, &left) || __builtin_mul_overflow(tn, a, &right) ||
        __builtin_add_overflow(left, right, &num) || __builtin_mul_overflow(sd, b, &den) || !fits_small(num))
        return false;
    if (num == 0) return true;
    const std::uint64_t table = memo.smooth(g);
    const auto s = static_cast<std::int64_t>(gcd_euclid(magnitude(num), table));
    num /= s;
    den /= s;
    const auto r = static_cast<std::int64_t>(g / table);
    return r == 1 || (!__builtin_mul_overflow(num, r, &num) && !__builtin_mul_overflow(den, r, &den) &&
                      fits_small(num) && fits_small(den));
}

// u := s + t settled, for s and t nonzero, in normal form with positive
// denominators and members below 2^63, where the products fit 64 bits; a
// zero sum as 0/1. The common factor is found from that of the denominators:
// where they have none, the cross-multiplied sum is in normal form as it
// stands. False where a product does not fit.
[[nodiscard]] inline bool add_small(pair_small s, pair_small t, pair_small& u, smooth_memo& memo,
                                    const char* routine) {
    const std::uint64_t g =
        s.d == 1 || t.d == 1 ? 1 : gcd_euclid(static_cast<std::uint64_t>(s.d), static_cast<std::uint64_t>(t.d));
    std::int64_t num, den, left, right;
    const bool fits = g == 1 ? !__builtin_mul_overflow(s.n, t.d, &left) && !__builtin_mul_overflow(t.n, s.d, &right) &&
                                   !__builtin_add_overflow(left, right, &num) &&
                                   !__builtin_mul_overflow(s.d, t.d, &den) && fits_small(num) && fits_small(den)
                             : add_by_common_factor(s.n, s.d, t.n, t.d, g, num, den, memo);
    if (!fits) return false;
    if (num == 0)
        u = {0, 1};
    else if (num == den)
        u = {1, 1};
    else {
        const pair_small p{num, den};
        u = p.held() ? p : settle_small_rest(p, routine);
    }
    return true;
}

// 1 or -1 where f is 1/1 or -1/1, a unit; 0 otherwise. (By the bits: the
// compares of doubles made invm of orders 2 and 3 take 1 to 4 % longer.)
inline double unit_of(fraction f) {
    constexpr std::uint64_t one = 0x3ff0000000000000u, sign = std::uint64_t{1} << 63;
    const std::uint64_t denominator = bits_of(f.denominator) ^ one;
    const std::uint64_t magnitude = (bits_of(f.numerator) & ~sign) ^ one;
    return (denominator | magnitude) == 0 ? f.numerator : 0;
}

// t := u x, for a unit u (unit_of) and x nonzero as the settle step leaves
// it. That is x or -x as it stands, which the settle step gives back as it
// is (the table's part of the common factor is 1, the denominator positive,
// the members held). But -1/1 times -q/q with q > 1 is q/q, settled as 1/1:
// false there, and where u is not a unit.
[[nodiscard]] inline bool unit_term(double u, fraction x, fraction& t) {
    if (u == 0) return false;
    if (u == 1 || x.numerator != -x.denominator || x.denominator == 1) {
        t = {u * x.numerator, x.denominator};
        return true;
    }
    return false;
}

// What a fast routine knows of the entries of a matrix it reads (see
// fast_routines.hpp): in range, or also settled, as the settle step leaves
// them.
enum class known { in_range, settled };

// A factor met in many terms, looked at once: whether it is a small entry,
// its members in 64 bits where it is, and whether it is a unit.
struct factor {
    fraction value;
    bool small;
    pair_small members;
    double unit;
};
inline factor factor_of(fraction f) {
    const bool small = small_entry(f);
    return {f, small, small ? to_small(f) : pair_small{0, 1}, unit_of(f)};
}

// What the running sum asks of a factor: of a factor, as it was looked at;
// of a fraction, looked at now.
inline const fraction& value_of(const factor& f) { return f.value; }
inline fraction value_of(fraction f) { return f; }
inline double unit_of(const factor& f) { return f.unit; }
inline bool small_of(const factor& f) { return f.small; }
inline bool small_of(fraction f) { return small_entry(f); }
inline pair_small members_of(const factor& f) { return f.members; }
inline pair_small members_of(fraction f) { return to_small(f); }

// The running sum of mulm: 0/1 at first, then after each term its sum with
// the term, in normal form. It is never a negative zero, so the first term
// becomes the sum as it stands. Kept in 64 bits while it is small.
class running_sum {
public:
    // 0/1. (No default member initializers: rows of sums are set up as far
    // as they are used.)
    void clear() {
        small_ = true;
        sum_ = {0, 1};
    }

    // sum + l r, for l and r nonzero, L and R telling what is known of them,
    // r a factor as looked at before or a fraction looked at now: where l is
    // a unit and r known settled, the term is r as it stands or negated
    // (unit_term); so it is where r is a unit and l known settled beyond the
    // 64-bit path; else the term is formed and settled. Measured in paired
    // rounds against the same code otherwise: looking for a unit r with every
    // settled l made invm of orders 2 and 3 take 2 to 6 % longer, and not
    // looking for it beyond the 64-bit path made invm of whole entries of
    // order 12 take 8 % longer; looking for a unit l with an r over 1 where r
    // is not known settled made mulm of fractions of order 3 take 4 % longer.
    template <known L, known R, class Right>
    [[gnu::always_inline]] void add_product(const factor& l, const Right& r, smooth_memo& memo,
                                            const char* routine) {
        fraction t;
        if ((R == known::settled && unit_term(l.unit, value_of(r), t)) ||
            (L == known::settled && !l.small && unit_term(unit_of(r), l.value, t)))
            return add_settled(t, memo, routine);
        if (small_ && l.small && small_of(r)) {
            pair_small p;
            if (term_small(l.members, members_of(r), p, memo, routine)) return add_small_term(p, memo, routine);
        }
        add_beyond(l.value, value_of(r), memo, routine);
    }
    // sum + t, for a term t that is nonzero and as the settle step leaves it
    // (see unit_term).
    [[gnu::always_inline]] void add_settled(fraction t, smooth_memo& memo, const char* routine) {
        if (small_ && small_entry(t)) return add_small_term(to_small(t), memo, routine);
        add_term_beyond(t, memo, routine);
    }
    fraction value() const { return small_ ? sum_.to_fraction() : beyond_; }

private:
    // sum + t, the sum and the term t small.
    [[gnu::always_inline]] void add_small_term(pair_small t, smooth_memo& memo, const char* routine) {
        if (sum_.n == 0) {
            sum_ = t;
            return;
        }
        pair_small u;
        if (add_small(sum_, t, u, memo, routine)) {
            sum_ = u;
            return;
        }
        set(add_beyond_small(sum_.to_fraction(), t.to_fraction(), memo, routine));
    }
    [[gnu::noinline]] void add_beyond(fraction l, fraction r, smooth_memo& memo, const char* routine) {
        add_term_beyond(term_beyond_small(l, r, memo, routine), memo, routine);
    }
    [[gnu::noinline]] void add_term_beyond(fraction t, smooth_memo& memo, const char* routine) {
        const fraction sum = value();
        if (sum.numerator == 0) return set(t);
        if (small_entries(sum, t)) {
            pair_small u;
            if (add_small(to_small(sum), to_small(t), u, memo, routine)) {
                small_ = true;
                sum_ = u;
                return;
            }
        }
        set(add_beyond_small(sum, t, memo, routine));
    }
    void set(fraction f) {
        small_ = small_entry(f);
        if (small_)
            sum_ = to_small(f);
        else
            beyond_ = f;
    }

    bool small_;
    pair_small sum_;   // where small_
    fraction beyond_;  // where not
};

}  // namespace ratmat::detail
