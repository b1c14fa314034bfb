// mulm: the matrix product.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/product.hpp>

namespace ratmat {

void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    if (const auto operands = kernel::mulm_fast_applies(a, b, c)) {
        detail::smooth_memo memo;
        kernel::mulm_fast(operands->a, operands->b, c, memo);
        return;
    }
    reference::mulm(a, b, c);
}

// Each result entry is a running sum from 0/1 to which addf adds every term,
// the term being the product of the numerators over the product of the
// denominators. addf brings the term to normal form first; where every member
// is whole that is the settle step on the exact products.
void reference::mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    using detail::at;
    using detail::whole;
    for (int i = 0; i < a->rows; ++i)
        for (int j = 0; j < b->width / 2; ++j) {
            fraction sum{0.0, 1.0};
            for (int k = 0; k < a->width / 2; ++k) {
                const double ln = at(a, i, k)[0], ld = at(a, i, k)[1];
                const double rn = at(b, k, j)[0], rd = at(b, k, j)[1];
                fraction term{ln * rn, ld * rd};
                if (whole(ln) && whole(ld) && whole(rn) && whole(rd))
                    term = detail::settle(detail::exact::product(ln, rn), ld, rd, "mulm");
                sum = add(sum, term, "mulm");
            }
            at(c, i, j)[0] = sum.numerator;
            at(c, i, j)[1] = sum.denominator;
        }
}

}  // namespace ratmat
