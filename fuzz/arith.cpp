#include "arith.hpp"

#include <cmath>

namespace fuzz {

namespace {

// The pair n/d formed exactly from doubles, with the signs a zero numerator
// and a zero denominator have in double arithmetic.
expected normalise(const mpz_class& n, const mpz_class& d, double n_double, double d_double) {
    return exact_normal(n, d, std::signbit(n_double), std::signbit(d_double));
}

}  // namespace

expected model_addf(ratmat::fraction a, ratmat::fraction b) {
    // Both operands are normalised first; for whole members the walk in
    // doubles is exact.
    a = literal_reducef(a.numerator, a.denominator);
    b = literal_reducef(b.numerator, b.denominator);
    return model_combine(a, b, +1);
}

expected model_combine(ratmat::fraction a, ratmat::fraction b, int sign) {
    const mpz_class left = integer(a.numerator) * integer(b.denominator);
    const mpz_class right = integer(b.numerator) * integer(a.denominator);
    const double plain = sign > 0 ? a.numerator * b.denominator + b.numerator * a.denominator
                                  : a.numerator * b.denominator - b.numerator * a.denominator;
    return normalise(sign > 0 ? mpz_class(left + right) : mpz_class(left - right),
                     integer(a.denominator) * integer(b.denominator), plain, a.denominator * b.denominator);
}

expected model_scale(ratmat::fraction a, double kn, double kd) {
    return normalise(integer(a.numerator) * integer(kn), integer(a.denominator) * integer(kd),
                     a.numerator * kn, a.denominator * kd);
}

expected model_dot(const std::vector<ratmat::fraction>& left,
                   const std::vector<ratmat::fraction>& right) {
    expected sum{false, 0.0, 1.0};
    for (std::size_t k = 0; k < left.size(); ++k) {
        const ratmat::fraction l = left[k], r = right[k];
        const expected term = normalise(integer(l.numerator) * integer(r.numerator),
                                        integer(l.denominator) * integer(r.denominator),
                                        l.numerator * r.numerator, l.denominator * r.denominator);
        if (term.too_large) return term;
        sum = model_combine({sum.n, sum.d}, {term.n, term.d}, +1);
        if (sum.too_large) return sum;
    }
    return sum;
}

double literal::take(double x) {
    if (!(std::fabs(x) < exact_limit) || x != std::trunc(x)) exact = false;
    return x;
}

ratmat::fraction literal::addf(ratmat::fraction a, ratmat::fraction b) {
    take(a.numerator), take(a.denominator), take(b.numerator), take(b.denominator);
    a = literal_reducef(a.numerator, a.denominator);
    b = literal_reducef(b.numerator, b.denominator);
    return literal_reducef(add(mul(a.numerator, b.denominator), mul(b.numerator, a.denominator)),
                           mul(a.denominator, b.denominator));
}

ratmat::fraction literal::combine(ratmat::fraction a, ratmat::fraction b, int sign) {
    const double left = mul(a.numerator, b.denominator);
    const double right = mul(b.numerator, a.denominator);
    return literal_reducef(sign > 0 ? add(left, right) : sub(left, right),
                           mul(a.denominator, b.denominator));
}

ratmat::fraction literal::scale(ratmat::fraction a, double kn, double kd) {
    return literal_reducef(mul(a.numerator, kn), mul(a.denominator, kd));
}

bool same_as_plain(ratmat::fraction plain, ratmat::fraction got) {
    return same(plain.numerator, got.numerator) && same(plain.denominator, got.denominator);
}

void expect_failure(const char* what, const outcome& run, std::string_view text) {
    if (!run.exited)
        fault("%s returned; it must fail with \"%.*s\"", what, static_cast<int>(text.size()), text.data());
    if (run.status != 1 || run.out != text)
        fault("%s ended with status %d and printed \"%s\"; expected status 1 and \"%.*s\"", what,
              run.status, run.out.c_str(), static_cast<int>(text.size()), text.data());
    if (run.consumed > 1) fault("%s read %ld characters on its failure path", what, run.consumed);
}

void expect_return(const char* what, const outcome& run) {
    if (run.exited)
        fault("%s ended the process with status %d, printing \"%s\"", what, run.status, run.out.c_str());
    if (!run.out.empty()) fault("%s printed \"%s\"", what, run.out.c_str());
}

void expect_entry(const char* what, const expected& want, ratmat::fraction got) {
    if (!same(got.numerator, want.n) || !same(got.denominator, want.d))
        fault("%s gave %s, expected %s", what, show(got.numerator, got.denominator).c_str(),
              show(want.n, want.d).c_str());
    // Equal members are 1/1; a zero denominator of a nonzero numerator passes through.
    if (got.denominator != 0 && !normal_form(got.numerator, got.denominator))
        fault("%s gave %s, not in normal form", what, show(got.numerator, got.denominator).c_str());
}

void check_entry(const char* what, const char* routine, const outcome& run, const expected& want,
                 ratmat::fraction got) {
    if (want.too_large) {
        expect_failure(what, run, too_large_text(routine));
        return;
    }
    expect_return(what, run);
    expect_entry(what, want, got);
}

ratmat::rmatrix matrix::record() { return {rows, 2 * columns, data.data()}; }

ratmat::fraction matrix::at(int r, int c) const {
    const std::size_t i = (static_cast<std::size_t>(r) * columns + c) * 2;
    return {data[i], data[i + 1]};
}

void matrix::set(int r, int c, ratmat::fraction f) {
    const std::size_t i = (static_cast<std::size_t>(r) * columns + c) * 2;
    data[i] = f.numerator;
    data[i + 1] = f.denominator;
}

matrix make_matrix(int rows, int columns) {
    return {rows, columns, std::vector<double>(static_cast<std::size_t>(rows) * columns * 2)};
}

}  // namespace fuzz
