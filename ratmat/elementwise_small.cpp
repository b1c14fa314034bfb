// One entry of addm, subm or smulm on small members.
//
// Preconditions: combine: both entries small (whole members below 2^63,
// nonzero denominators); scale: the entry and the scalar small.
// Why it equals the reference: the products and the sum fit 128 bits and are
// exact; normalise divides out the smooth part of the gcd, which is what the
// walk removes (and the rest of it where a member is not held, as the store
// step does), and makes the denominator positive. A zero numerator takes
// its sign from the expression in doubles, which is exact for a zero: its
// products are zeros or opposite values, and rounding keeps them opposite;
// a negative denominator then negates it, as the sign step does. A
// result that is not small is left to the reference.

#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/small.hpp>

namespace ratmat::kernel {

namespace {

using detail::i128;
using detail::to_int;

bool settle(i128 n, i128 d, double zero, fraction& out) {
    if (n == 0) {
        out = {d < 0 ? -zero : zero, 1.0};  // the sign step negates it
        return true;
    }
    detail::smooth_memo memo;
    if (!detail::normalise(n, d, memo)) return false;
    out = {static_cast<double>(n), static_cast<double>(d)};
    return true;
}

}  // namespace

bool combine_small_applies(fraction a, fraction b) {
    return detail::small_entry(a.numerator, a.denominator) && detail::small_entry(b.numerator, b.denominator);
}

bool combine_small(fraction a, fraction b, int sign, fraction& out) {
    const double an = a.numerator, ad = a.denominator, bn = b.numerator, bd = b.denominator;
    const i128 left = i128{to_int(an)} * to_int(bd), right = i128{to_int(bn)} * to_int(ad);
    const i128 d = i128{to_int(ad)} * to_int(bd);
    if (sign > 0) return settle(left + right, d, an * bd + bn * ad, out);
    return settle(left - right, d, an * bd - bn * ad, out);
}

bool scale_small_applies(fraction a, double kn, double kd) {
    return detail::small_entry(a.numerator, a.denominator) && detail::small_entry(kn, kd);
}

bool scale_small(fraction a, double kn, double kd, fraction& out) {
    const i128 n = i128{to_int(a.numerator)} * to_int(kn), d = i128{to_int(a.denominator)} * to_int(kd);
    return settle(n, d, a.numerator * kn, out);
}

}  // namespace ratmat::kernel
