// addf: the sum of two fractions.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>

namespace ratmat {

fraction addf(fraction a, fraction b) {
    if (fast::addf_applies(a, b)) return fast::addf(a, b);
    return reference::addf(a, b);
}

fraction reference::addf(fraction a, fraction b) { return add(a, b, "addf"); }

fraction reference::add(fraction a, fraction b, const char* routine) {
    // 1. Both operands normalised, by reducef itself (its fast path is proven
    // equal to the walk; the walk alone made a product entry that passes 2^53
    // cost up to a thousand times as much).
    a = ratmat::reducef(a.numerator, a.denominator);
    b = ratmat::reducef(b.numerator, b.denominator);
    // 2. and 3. The cross-multiplied sum, normalised.
    if (detail::whole(a.numerator) && detail::whole(a.denominator) && detail::whole(b.numerator) &&
        detail::whole(b.denominator))
        return detail::settle(detail::exact::cross(a.numerator, b.denominator, b.numerator, a.denominator, false),
                              a.denominator, b.denominator, routine);
    return reducef(a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator);
}

}  // namespace ratmat
