// addf: the sum of two fractions.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/reference.hpp>

namespace ratmat {

fraction addf(fraction a, fraction b) {
    fraction sum;
    if (kernel::addf_small_applies(a, b) && kernel::addf_small(a, b, sum)) return sum;
    return reference::addf(a, b);
}

fraction reference::addf(fraction a, fraction b) { return add(a, b, "addf"); }

fraction reference::add(fraction a, fraction b, const char* routine) {
    // 1. Both operands normalised, by reducef itself (its kernel is proven
    // equal to the walk; the walk alone made a product entry that passes 2^53
    // cost up to a thousand times its kernel's time).
    a = ratmat::reducef(a.numerator, a.denominator);
    b = ratmat::reducef(b.numerator, b.denominator);
    // 2. and 3. The cross-multiplied sum, normalised.
    if (detail::whole(a.numerator) && detail::whole(a.denominator) && detail::whole(b.numerator) &&
        detail::whole(b.denominator)) {
        using detail::exact;
        const exact an = exact::of(a.numerator), ad = exact::of(a.denominator);
        const exact bn = exact::of(b.numerator), bd = exact::of(b.denominator);
        return detail::store(an * bd + bn * ad, ad * bd, routine);
    }
    return reducef(a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator);
}

}  // namespace ratmat
