// One entry of addm, subm or smulm, and addf, on small members.
//
// Preconditions (combine_applies, scale_applies, addf_applies):
// every member whole and below 2^63 in magnitude, every denominator nonzero.
// Why they equal the reference: the products of such members and their sum fit
// 128 bits and are exact, and the settle step gives the exact pair what the
// reference's gives it. A zero numerator takes its sign from the expression in
// doubles, which is exact for a zero: its products are zeros or opposite
// values, and rounding keeps them opposite; a negative denominator then
// negates it, as the sign step does. addf's operands are first brought to
// normal form by reducef's fast path; a sum of two nonzero ones is then the
// running sum's step (detail/fast.hpp), others are left to the reference.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reducef_fast.hpp>
#include <ratmat/detail/reference.hpp>

namespace ratmat::fast {

namespace {

using detail::i128;
using detail::small_member;

// n/d settled; zero is the double expression's zero.
fraction settle_exact(i128 n, i128 d, double zero, detail::smooth_memo& memo, const char* routine) {
    if (n == 0) return {d < 0 ? -zero : zero, 1.0};  // the sign step negates it
    if (n > INT64_MIN && n <= INT64_MAX && d > INT64_MIN && d <= INT64_MAX)
        return detail::settle_small(static_cast<std::int64_t>(n), static_cast<std::int64_t>(d), memo, routine)
            .to_fraction();
    return detail::settle(detail::pair_128{n, d, false, false}, memo, routine);
}

}  // namespace

bool combine_applies(fraction a, fraction b) {
    return small_member(a.numerator) && small_member(a.denominator) && small_member(b.numerator) &&
           small_member(b.denominator) && a.denominator != 0 && b.denominator != 0;
}

fraction combine(fraction a, fraction b, int sign, detail::smooth_memo& memo, const char* routine) {
    using detail::to_int;
    const double an = a.numerator, ad = a.denominator, bn = b.numerator, bd = b.denominator;
    const i128 left = i128{to_int(an)} * to_int(bd), right = i128{to_int(bn)} * to_int(ad);
    const i128 d = i128{to_int(ad)} * to_int(bd);
    if (sign > 0) return settle_exact(left + right, d, an * bd + bn * ad, memo, routine);
    return settle_exact(left - right, d, an * bd - bn * ad, memo, routine);
}

bool scale_applies(fraction a, double kn, double kd) {
    return small_member(a.numerator) && small_member(a.denominator) && small_member(kn) && small_member(kd) &&
           a.denominator != 0 && kd != 0;
}

fraction scale(fraction a, double kn, double kd, detail::smooth_memo& memo) {
    using detail::to_int;
    const i128 n = i128{to_int(a.numerator)} * to_int(kn), d = i128{to_int(a.denominator)} * to_int(kd);
    return settle_exact(n, d, a.numerator * kn, memo, "smulm");
}

bool addf_applies(fraction a, fraction b) {
    return reducef_applies(a.numerator, a.denominator) && reducef_applies(b.numerator, b.denominator);
}

fraction addf(fraction a, fraction b) {
    a = reducef(a.numerator, a.denominator);
    b = reducef(b.numerator, b.denominator);
    if (a.numerator != 0 && b.numerator != 0 && a.denominator != 0 && b.denominator != 0 &&
        detail::small_entries(a, b)) {
        detail::smooth_memo memo;
        detail::pair_small sum;
        if (detail::add_small(detail::to_small(a), detail::to_small(b), sum, memo, "addf")) return sum.to_fraction();
    }
    return reference::add(a, b, "addf");
}

}  // namespace ratmat::fast
