// detm: the determinant, by elimination with row exchanges.

#include <ratmat/basic.hpp>
#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/failure.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

namespace {

constexpr const char* routine = "detm";

bool whole(fraction a) { return detail::whole(a.numerator) && detail::whole(a.denominator); }

// (an bn) / (ad bd), normalised.
fraction product(fraction a, fraction b) {
    if (whole(a) && whole(b))
        return detail::settle(detail::exact::product(a.numerator, b.numerator), a.denominator, b.denominator,
                              routine);
    return reducef(a.numerator * b.numerator, a.denominator * b.denominator);
}

// a / b for b not zero: (an bd) / (ad bn), normalised (the sign moves to the numerator).
fraction quotient(fraction a, fraction b) { return product(a, {b.denominator, b.numerator}); }

}  // namespace

fraction detm(const rmatrix* source, rmatrix* work) {
    const int n = source->rows;
    if (2 * n != source->width) fail("\n detm() error - matrix must be square");
    if (work->rows != n || work->width != source->width) fail("\n detm() error - matrices different sizes");
    if (n > 0 && detail::overlaps(source, n, work, n)) fail("\n detm() error - work matrix on the source's storage");
    copym(source, work);
    fraction det{1, 1};
    bool negated = false;
    for (int j = 0; j < n; ++j) {
        int r = j;
        while (r < n && fractionat(work, r, j).numerator == 0) ++r;
        if (r == n) return {0, 1};  // no pivot in column j: singular
        if (r != j) {
            swaprows(work, r, j);
            negated = !negated;
        }
        const fraction pivot = fractionat(work, j, j);
        det = product(det, pivot);
        for (int k = j + 1; k < n; ++k) {
            const fraction below = fractionat(work, k, j);
            if (below.numerator == 0) continue;
            // Row k less below / pivot times row j.
            const fraction by = quotient(below, pivot);
            for (int c = j + 1; c < n; ++c)
                setfraction(work, k, c,
                            reference::combine(fractionat(work, k, c), product(by, fractionat(work, j, c)), -1,
                                               routine));
            setfraction(work, k, j, {0, 1});
        }
    }
    return negated ? fraction{-det.numerator, det.denominator} : det;
}

}  // namespace ratmat
