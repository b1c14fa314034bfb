/*
 * Turns stored fractions and row operations into the notation of the typeset views. typesetvalue
 * settles the sign, the digits and whether a denominator is written, and both writers take their
 * parts from it.
 */
#include <shell/maths.hpp>

#include <cmath>
#include <cstdio>

namespace shell {

typeset typesetvalue(ratmat::fraction f, ratmat::style s) {
    typeset t;
    const double n = f.numerator, d = s == ratmat::style::integer ? 1 : f.denominator;
    // Equal signs cancel, so -3/-2 is written 3/2, and the test of n keeps a negative zero from
    // showing a sign.
    t.negative = n != 0 && std::signbit(n) != std::signbit(d);
    // A denominator of -1 is dropped as well: 5/-1 is negative with numerator 5, written -5.
    t.whole = d == 1 || d == -1 || n == 0;
    std::snprintf(t.numerator, sizeof t.numerator, "%.0f", std::fabs(n));
    if (!t.whole) std::snprintf(t.denominator, sizeof t.denominator, "%.0f", std::fabs(d));
    return t;
}

void texvalue(ratmat::fraction f, ratmat::style s, char* text, std::size_t size) {
    const typeset t = typesetvalue(f, s);
    if (t.whole)
        std::snprintf(text, size, "%s%s", t.negative ? "-" : "", t.numerator);
    else
        std::snprintf(text, size, "%s\\frac{%s}{%s}", t.negative ? "-" : "", t.numerator, t.denominator);
}

void texrowop(const rowop& op, ratmat::style s, char* text, std::size_t size) {
    const typeset t = typesetvalue(op.factor, s);
    char magnitude[700];
    if (t.whole)
        std::snprintf(magnitude, sizeof magnitude, "%s", t.numerator);
    else
        std::snprintf(magnitude, sizeof magnitude, "\\frac{%s}{%s}", t.numerator, t.denominator);
    // A factor of 1 or -1 leaves its digit out: target 1, source 0 and factor -1 give R_2 \to R_2
    // - R_1.
    const bool one = t.whole && t.numerator[0] == '1' && t.numerator[1] == '\0';
    const int target = op.target + 1, source = op.source + 1;
    if (op.target == op.source)
        std::snprintf(text, size, "R_%d \\to %s%sR_%d", target, t.negative ? "-" : "", one ? "" : magnitude, target);
    else
        std::snprintf(text, size, "R_%d \\to R_%d %s %sR_%d", target, target, t.negative ? "-" : "+",
                      one ? "" : magnitude, source);
}

}  // namespace shell
