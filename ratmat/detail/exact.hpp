#pragma once
// Exact whole numbers as double arithmetic forms them, and the one step that
// stores an exact result in a fraction.
//
// The exactness rule: for whole, finite members, every stored result is the
// normal form of the exact result (common primes of the table divided out,
// denominator made positive, zero over 1, equal members as 1/1). Where both of
// its members are held exactly by a double it is stored as it is; these are
// the bytes plain double arithmetic gives wherever that arithmetic is exact,
// at any magnitude. Only where a member is not held exactly does the remaining
// common factor go too; where a member is still not held exactly, the routine
// fails. No rounded value is ever stored.

#include <cmath>

#include <ratmat/detail/wide.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat::detail {

// A whole, finite double: a member of the data model.
inline bool whole(double x) { return std::isfinite(x) && std::trunc(x) == x; }

// An exact whole number and the sign a zero of its value has in IEEE double
// arithmetic (rounding to nearest): + - and * follow the rules for signed zeros.
struct exact {
    wide value;
    bool negative_zero = false;

    static exact of(double whole) { return {wide::of(whole), whole == 0 && std::signbit(whole)}; }
    bool signbit() const { return value.is_zero() ? negative_zero : value.negative(); }
    double to_double() const { return value.is_zero() ? (negative_zero ? -0.0 : 0.0) : value.value(); }
};

// A zero product is negative when exactly one factor is negative.
inline exact operator*(const exact& a, const exact& b) {
    return {a.value * b.value, a.signbit() != b.signbit()};
}

// A zero sum is negative only as -0 + -0; x + (-x) is +0.
inline exact operator+(const exact& a, const exact& b) {
    return {a.value + b.value, a.value.is_zero() && b.value.is_zero() && a.negative_zero && b.negative_zero};
}

inline exact operator-(const exact& a) { return {-a.value, !a.negative_zero}; }
inline exact operator-(const exact& a, const exact& b) { return a + -b; }

// The store step: the normal form of the exact pair n/d, on the exactness
// rule above; routine names the routine in its failure message.
fraction store(exact n, exact d, const char* routine);

// "\n routine() error - value too large for exact arithmetic", then the
// library's failure path.
[[noreturn]] void too_large(const char* routine);

}  // namespace ratmat::detail
