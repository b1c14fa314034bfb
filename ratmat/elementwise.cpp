#include <ratmat/elementwise.hpp>

#include <ratmat/exact.hpp>
#include <ratmat/failure.hpp>

namespace ratmat {

namespace {

using detail::whole;

void check_sizes(const rmatrix* a, const rmatrix* b, const rmatrix* c, const char* message) {
    if (a->rows != b->rows || a->width != b->width || a->rows != c->rows || a->width != c->width)
        fail(message);
}

// c = a + sign b, entry by entry, cross-multiplied as the operands stand.
void combine(const rmatrix* a, const rmatrix* b, rmatrix* c, int sign) {
    for (int r = 0; r < a->rows; ++r) {
        const double* x = a->data + static_cast<std::ptrdiff_t>(r) * a->width;
        const double* y = b->data + static_cast<std::ptrdiff_t>(r) * b->width;
        double* z = c->data + static_cast<std::ptrdiff_t>(r) * c->width;
        for (int j = 0; j < a->width; j += 2) {
            const double an = x[j], ad = x[j + 1], bn = y[j], bd = y[j + 1];
            fraction f;
            if (whole(an) && whole(ad) && whole(bn) && whole(bd)) {
                detail::product left = detail::times(an, bd);
                detail::product right = detail::times(bn, ad);
                // A zero result is negative where the double expression gives -0.
                const bool neg0 = sign > 0 ? left.neg0 && right.neg0 : left.neg0 && !right.neg0;
                detail::product den = detail::times(ad, bd);
                f = detail::normal(sign > 0 ? left.value + right.value : left.value - right.value,
                                   den.value, neg0, den.neg0);
            } else {
                f = reducef(sign > 0 ? an * bd + bn * ad : an * bd - bn * ad, ad * bd);
            }
            z[j] = f.numerator;
            z[j + 1] = f.denominator;
        }
    }
}

}  // namespace

void addm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n addm() error - matrices different sizes");
    combine(a, b, c, +1);
}

void subm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n subm() error - matrices different sizes");
    combine(a, b, c, -1);
}

void smulm(double kn, double kd, const rmatrix* a, rmatrix* b) {
    const bool exact_k = whole(kn) && whole(kd);
    for (int r = 0; r < a->rows; ++r) {
        const double* x = a->data + static_cast<std::ptrdiff_t>(r) * a->width;
        double* z = b->data + static_cast<std::ptrdiff_t>(r) * b->width;
        for (int j = 0; j < a->width; j += 2) {
            fraction f;
            if (exact_k && whole(x[j]) && whole(x[j + 1])) {
                detail::product num = detail::times(x[j], kn);
                detail::product den = detail::times(x[j + 1], kd);
                f = detail::normal(num.value, den.value, num.neg0, den.neg0);
            } else {
                f = reducef(x[j] * kn, x[j + 1] * kd);
            }
            z[j] = f.numerator;
            z[j + 1] = f.denominator;
        }
    }
}

}  // namespace ratmat
