// addm, subm and smulm: entry by entry.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/elementwise.hpp>
#include <ratmat/failure.hpp>

namespace ratmat {

namespace {

using detail::at;

void check_sizes(const rmatrix* a, const rmatrix* b, const rmatrix* c, const char* message) {
    if (a->rows != b->rows || a->width != b->width || a->rows != c->rows || a->width != c->width) fail(message);
}

fraction entry(const rmatrix* m, int r, int j) { return {at(m, r, 0)[j], at(m, r, 0)[j + 1]}; }

void put(rmatrix* m, int r, int j, fraction f) {
    at(m, r, 0)[j] = f.numerator;
    at(m, r, 0)[j + 1] = f.denominator;
}

// c = a + sign b; each result entry depends only on the operand entries at its
// own position, read before it is stored, so c may be an operand.
void combine_all(const rmatrix* a, const rmatrix* b, rmatrix* c, int sign, const char* routine) {
    for (int r = 0; r < a->rows; ++r)
        for (int j = 0; j < a->width; j += 2) put(c, r, j, reference::combine(entry(a, r, j), entry(b, r, j), sign, routine));
}

}  // namespace

void addm(const rmatrix* a, const rmatrix* b, rmatrix* c) { reference::addm(a, b, c); }
void subm(const rmatrix* a, const rmatrix* b, rmatrix* c) { reference::subm(a, b, c); }
void smulm(double kn, double kd, const rmatrix* a, rmatrix* b) { reference::smulm(kn, kd, a, b); }

void reference::addm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n addm() error - matrices different sizes");
    combine_all(a, b, c, +1, "addm");
}

void reference::subm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    check_sizes(a, b, c, "\n subm() error - matrices different sizes");
    combine_all(a, b, c, -1, "subm");
}

void reference::smulm(double kn, double kd, const rmatrix* a, rmatrix* b) {
    for (int r = 0; r < a->rows; ++r)
        for (int j = 0; j < a->width; j += 2) put(b, r, j, scale(entry(a, r, j), kn, kd));
}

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
