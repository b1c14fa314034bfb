#pragma once
// addf on small entries, inline where addf dispatches.
//
// Preconditions: both operands small (whole members below 2^63, nonzero
// denominators).
// Why it equals the reference: the operands are normalised by the reducef
// kernel, whose members are no larger; the cross products and their sum fit
// 128 bits, so the sum is exact; normalise divides out the smooth part of the
// gcd, which is what the walk removes, and the rest of it where a member is
// not held, as the store step does. A zero sum takes its sign from the
// expression in doubles: its products are then both zero or opposite, and
// rounding keeps opposite values opposite, so the double sum has the zero's
// exact sign. A sum that is not small is left to the reference.

#include <ratmat/detail/reducef_small.hpp>
#include <ratmat/detail/small.hpp>

namespace ratmat::kernel {

inline bool addf_small_applies(fraction a, fraction b) {
    return detail::small_entry(a.numerator, a.denominator) && detail::small_entry(b.numerator, b.denominator);
}

inline bool addf_small(fraction a, fraction b, fraction& sum) {
    using detail::i128;
    a = reducef_small(a.numerator, a.denominator);
    b = reducef_small(b.numerator, b.denominator);
    const auto an = detail::to_int(a.numerator), ad = detail::to_int(a.denominator);
    const auto bn = detail::to_int(b.numerator), bd = detail::to_int(b.denominator);
    i128 n = i128{an} * bd + i128{bn} * ad, d = i128{ad} * bd;
    if (n == 0) {
        sum = {a.numerator * b.denominator + b.numerator * a.denominator, 1.0};
        return true;
    }
    detail::smooth_memo memo;
    if (!detail::normalise(n, d, memo)) return false;
    sum = {static_cast<double>(n), static_cast<double>(d)};
    return true;
}

}  // namespace ratmat::kernel
