// addm, subm and smulm: entry by entry.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/elementwise.hpp>
#include <ratmat/failure.hpp>

namespace ratmat {

namespace {

void check_sizes(const rmatrix* a, const rmatrix* b, const rmatrix* c, const char* message) {
    if (a->rows != b->rows || a->width != b->width || a->rows != c->rows || a->width != c->width) fail(message);
}

// c = a + sign b; each result entry depends only on the operand entries at its
// own position, read before it is stored, so c may be an operand. Fast: each
// entry by its fast path where that applies.
template <bool Fast>
void combine_all(const rmatrix* a, const rmatrix* b, rmatrix* c, int sign, const char* routine) {
    detail::smooth_memo memo;
    for (int r = 0; r < a->rows; ++r)
        for (int j = 0; j < a->width / 2; ++j) {
            const fraction x = fractionat(a, r, j), y = fractionat(b, r, j);
            setfraction(c, r, j,
                        Fast && fast::combine_applies(x, y) ? fast::combine(x, y, sign, memo, routine)
                                                                   : reference::combine(x, y, sign, routine));
        }
}

// The result holds at least the operand's rows and columns.
void check_scaled(const rmatrix* a, const rmatrix* b) {
    if (b->rows < a->rows || b->width / 2 < a->width / 2)
        fail("\n smulm() error - result matrix smaller than the operand");
}

template <bool Fast>
void scale_all(double kn, double kd, const rmatrix* a, rmatrix* b) {
    check_scaled(a, b);
    detail::smooth_memo memo;
    for (int r = 0; r < a->rows; ++r)
        for (int j = 0; j < a->width / 2; ++j) {
            const fraction x = fractionat(a, r, j);
            setfraction(b, r, j,
                        Fast && fast::scale_applies(x, kn, kd) ? fast::scale(x, kn, kd, memo)
                                                                      : reference::scale(x, kn, kd));
        }
}

}  // namespace

void addm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n addm() error - matrices different sizes");
    combine_all<true>(a, b, c, +1, "addm");
}

void subm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n subm() error - matrices different sizes");
    combine_all<true>(a, b, c, -1, "subm");
}

void smulm(double kn, double kd, const rmatrix* a, rmatrix* b) { scale_all<true>(kn, kd, a, b); }

void reference::addm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n addm() error - matrices different sizes");
    combine_all<false>(a, b, c, +1, "addm");
}

void reference::subm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n subm() error - matrices different sizes");
    combine_all<false>(a, b, c, -1, "subm");
}

void reference::smulm(double kn, double kd, const rmatrix* a, rmatrix* b) { scale_all<false>(kn, kd, a, b); }

// numerator = an bd + sign bn ad, denominator = ad bd, normalised; the
// operands as they stand.
fraction reference::combine(fraction a, fraction b, int sign, const char* routine) {
    const double an = a.numerator, ad = a.denominator, bn = b.numerator, bd = b.denominator;
    if (detail::whole(an) && detail::whole(ad) && detail::whole(bn) && detail::whole(bd))
        return detail::settle(detail::exact::cross(an, bd, bn, ad, sign < 0), ad, bd, routine);
    return reducef(sign > 0 ? an * bd + bn * ad : an * bd - bn * ad, ad * bd);
}

// (an kn) / (ad kd), normalised; the scalar as it stands.
fraction reference::scale(fraction a, double kn, double kd) {
    const double an = a.numerator, ad = a.denominator;
    if (detail::whole(an) && detail::whole(ad) && detail::whole(kn) && detail::whole(kd))
        return detail::settle(detail::exact::product(an, kn), ad, kd, "smulm");
    return reducef(an * kn, ad * kd);
}

}  // namespace ratmat
