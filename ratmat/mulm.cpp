// mulm: the matrix product.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/detail/shapes.hpp>
#include <ratmat/product.hpp>

namespace ratmat {

void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    const detail::product_shape shape = detail::check_product(a, b, c);
    if (const auto operands = fast::mulm_applies(a, b, shape)) {
        detail::smooth_memo memo;
        fast::mulm(operands->a, operands->b, c, memo);
        return;
    }
    reference::mulm(a, b, c);
}

// Each result entry is a running sum from 0/1 to which addf adds every term,
// the term being the product of the numerators over the product of the
// denominators. addf brings the term to normal form first; where every member
// is whole that is the settle step on the exact products.
void reference::mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    using detail::whole;
    for (int i = 0; i < a->rows; ++i)
        for (int j = 0; j < b->width / 2; ++j) {
            fraction sum{0.0, 1.0};
            for (int k = 0; k < a->width / 2; ++k) {
                const fraction l = fractionat(a, i, k), r = fractionat(b, k, j);
                fraction term{l.numerator * r.numerator, l.denominator * r.denominator};
                if (whole(l.numerator) && whole(l.denominator) && whole(r.numerator) && whole(r.denominator))
                    term = detail::settle(detail::exact::product(l.numerator, r.numerator), l.denominator,
                                          r.denominator, "mulm");
                sum = add(sum, term, "mulm");
            }
            setfraction(c, i, j, sum);
        }
}

}  // namespace ratmat
