#include <ratmat/product.hpp>

#include <ratmat/exact.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat {

void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    const int inner = a->width / 2;
    const int columns = b->width / 2;
    for (int i = 0; i < a->rows; ++i) {
        const double* left = a->data + static_cast<std::ptrdiff_t>(i) * a->width;
        double* out = c->data + static_cast<std::ptrdiff_t>(i) * c->width;
        for (int j = 0; j < columns; ++j) {
            fraction sum{0.0, 1.0};
            for (int k = 0; k < inner; ++k) {
                const double ln = left[2 * k], ld = left[2 * k + 1];
                const double* right = b->data + static_cast<std::ptrdiff_t>(k) * b->width + 2 * j;
                const double rn = right[0], rd = right[1];
                if (detail::whole(ln) && detail::whole(ld) && detail::whole(rn) && detail::whole(rd)) {
                    detail::product num = detail::times(ln, rn);
                    sum = detail::add_exact(sum, num.value, detail::wide(ld) * detail::wide(rd), num.neg0);
                } else {
                    sum = addf(sum, {ln * rn, ld * rd});
                }
            }
            out[2 * j] = sum.numerator;
            out[2 * j + 1] = sum.denominator;
        }
    }
}

}  // namespace ratmat
