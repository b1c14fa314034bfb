#pragma once
// Exact whole numbers as double arithmetic forms them from members.
//
// The exactness rule: for whole, finite members, every stored result is the
// normal form of the exact result (common primes of the table divided out,
// denominator made positive, zero over 1, equal members as 1/1). Where both of
// its members are held exactly by a double it is stored as it is; these are
// the bytes plain double arithmetic gives wherever that arithmetic is exact,
// at any magnitude. Only where a member is not held exactly does the remaining
// common factor go too; where a member is still not held exactly, the routine
// fails. No rounded value is ever stored. The settle step (settle.hpp)
// applies it.

#include <cmath>

#include <ratmat/detail/wide.hpp>
#include <ratmat/detail/whole.hpp>

namespace ratmat::detail {

// A whole, finite double: a member of the data model. From 2^52 on every
// finite double is whole. (Measured: a form without the branch made mulm of
// whole entries take 4 to 7 % longer.)
inline bool whole(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude < 0x1p52) return static_cast<double>(static_cast<std::int64_t>(x)) == x;
    return magnitude <= 0x1.fffffffffffffp1023;
}
// A whole member below 2^63 in magnitude: 64 bits hold it.
inline bool small_member(double x) { return whole(x) && std::fabs(x) < small_end; }

// A whole number formed from members (whole, finite doubles): a member, the
// product of two, or the sum or difference of two such products, with the
// sign a zero of its value has in IEEE double arithmetic (rounding to
// nearest). It is kept in 128 bits where it and every product it is formed
// from are below 2^127 in magnitude; otherwise in limbs, which are not
// touched where 128 bits do. (So a sum below 2^127 of two products, one of
// them past it, is in limbs.)
class exact {
public:
    static exact member(double whole);
    static exact product(double a, double b);
    // a b + c d, or a b - c d where subtract.
    static exact cross(double a, double b, double c, double d, bool subtract);

    bool in_128() const { return !widened_; }
    i128 value_128() const { return value_128_; }  // where in_128()
    wide value_wide() const { return widened_ ? wide_ : wide::of(value_128_); }

    bool is_zero() const { return widened_ ? wide_.is_zero() : value_128_ == 0; }
    bool negative() const { return widened_ ? wide_.negative() : value_128_ < 0; }
    bool zero_negative() const { return negative_zero_; }  // where is_zero()
    bool held() const { return widened_ ? wide_.held() : detail::held(magnitude(value_128_)); }
    // The double that holds the value, the sign of a zero included.
    double to_double() const;

private:
    exact() {}
    static exact of_128(i128 v, bool negative_zero);
    static exact of_wide(const wide& w);

    i128 value_128_ = 0;
    bool negative_zero_ = false;
    bool widened_ = false;
    wide wide_;
};

// Members below this are kept in 128 bits; so are values below it formed
// from them (the one value of 128 bits whose magnitude is 2^127 is not).
inline constexpr double end_128 = 0x1p127;
inline constexpr i128 lowest_128 = -(i128{1} << 126) - (i128{1} << 126);

inline exact exact::of_128(i128 v, bool negative_zero) {
    exact e;
    e.value_128_ = v;
    e.negative_zero_ = v == 0 && negative_zero;
    return e;
}

inline exact exact::of_wide(const wide& w) {
    exact e;
    e.widened_ = true;
    e.wide_ = w;
    return e;
}

inline exact exact::member(double whole) {
    if (std::fabs(whole) < end_128) return of_128(static_cast<i128>(whole), std::signbit(whole));
    return of_wide(wide::member(whole));
}

// A zero product is negative when exactly one factor is negative.
inline exact exact::product(double a, double b) {
    const bool zero_negative = std::signbit(a) != std::signbit(b);
    if (a == 0 || b == 0) return of_128(0, zero_negative);
    if (std::fabs(a) < small_end && std::fabs(b) < small_end)
        return of_128(i128{static_cast<std::int64_t>(a)} * static_cast<std::int64_t>(b), zero_negative);
    i128 p;
    if (std::fabs(a) < end_128 && std::fabs(b) < end_128 &&
        !__builtin_mul_overflow(static_cast<i128>(a), static_cast<i128>(b), &p) && p != lowest_128)
        return of_128(p, zero_negative);
    return of_wide(wide::product(a, b));
}

// A zero sum is negative only as -0 + -0 (and -0 - +0); x - x is +0.
inline exact exact::cross(double a, double b, double c, double d, bool subtract) {
    const exact left = product(a, b), right = product(c, d);
    if (left.in_128() && right.in_128()) {
        const i128 r = subtract ? -right.value_128_ : right.value_128_;
        i128 s;
        if (!__builtin_add_overflow(left.value_128_, r, &s) && s != lowest_128) {
            const bool right_negative_zero = right.value_128_ == 0 && (right.negative_zero_ != subtract);
            return of_128(s, left.negative_zero_ && right_negative_zero);
        }
    }
    return of_wide(wide::cross(a, b, c, d, subtract));
}

inline double exact::to_double() const {
    if (widened_) return wide_.to_double();
    if (value_128_ == 0) return negative_zero_ ? -0.0 : 0.0;
    return detail::to_double(value_128_);
}

}  // namespace ratmat::detail
