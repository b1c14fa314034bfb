/*
 * Predicts what a routine should store and judges one guarded call against that prediction. The
 * model functions turn a computation in the exact model into an expected value, either an entry or
 * a mark that it cannot be held. Separately, literal repeats the arithmetic in doubles, and its
 * result is usable only while its exact flag is still set. check_entry picks between the failure
 * check and the return and entry checks, while matrix supplies the storage the routines work on.
 */
#include "arith.hpp"

#include <cmath>

#include <unit/model.hpp>

namespace fuzz {

namespace {

// The model's entry, or the failure where it cannot be held.
template <class Compute>
expected model(Compute compute) {
    // Only too_large becomes a result; any other exception passes through to the caller.
    try {
        const ratmat::fraction f = compute();
        return {false, f.numerator, f.denominator};
    } catch (const rmtest::model::too_large&) {
        return {true};
    }
}

}  // namespace

expected model_addf(ratmat::fraction a, ratmat::fraction b) {
    return model([&] { return rmtest::model::addf(a, b); });
}

expected model_combine(ratmat::fraction a, ratmat::fraction b, int sign) {
    return model([&] { return rmtest::model::combine(a, b, sign); });
}

expected model_scale(ratmat::fraction a, double kn, double kd) {
    return model([&] { return rmtest::model::scaled(a, kn, kd); });
}

expected model_dot(const std::vector<ratmat::fraction>& left,
                   const std::vector<ratmat::fraction>& right) {
    // Both vectors must have the same length: the loop runs over left but indexes right as well.
    matrix row = make_matrix(1, static_cast<int>(left.size())), column = make_matrix(static_cast<int>(right.size()), 1);
    for (std::size_t k = 0; k < left.size(); ++k) {
        row.set(0, static_cast<int>(k), left[k]);
        column.set(static_cast<int>(k), 0, right[k]);
    }
    matrix sum = make_matrix(1, 1);
    return model([&] {
        const ratmat::rmatrix l = row.record(), r = column.record();
        // s points into sum's storage, so what mulm writes through it is what sum.at reads
        // afterwards.
        ratmat::rmatrix s = sum.record();
        rmtest::model::mulm(&l, &r, &s);
        return sum.at(0, 0);
    });
}

double literal::take(double x) {
    // Written as a negated comparison so that NaN, which fails every comparison, clears the flag
    // too. Nothing here sets exact again, so one bad value marks the whole computation.
    if (!(std::fabs(x) < exact_limit) || x != std::trunc(x)) exact = false;
    return x;
}

ratmat::fraction literal::addf(ratmat::fraction a, ratmat::fraction b) {
    // The raw members are noted before reduction, which could otherwise hide an operand that was
    // out of range.
    take(a.numerator), take(a.denominator), take(b.numerator), take(b.denominator);
    a = literal_reducef(a.numerator, a.denominator);
    b = literal_reducef(b.numerator, b.denominator);
    return literal_reducef(add(mul(a.numerator, b.denominator), mul(b.numerator, a.denominator)),
                           mul(a.denominator, b.denominator));
}

ratmat::fraction literal::combine(ratmat::fraction a, ratmat::fraction b, int sign) {
    // Unlike addf, this multiplies the operands unreduced: 2/4 + 2/6 gives 2*6 + 2*4 = 20 over 4*6
    // = 24, and only then reduces.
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
    // One character may be read on this path, and none is accepted as well.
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
    // A failed call stored no entry, so got is not examined here.
    if (want.too_large) {
        expect_failure(what, run, oracle::too_large_stop(routine));
        return;
    }
    expect_return(what, run);
    expect_entry(what, want, got);
}

// The record borrows data's buffer: it stays valid only while this matrix lives and its vector is
// not resized or replaced.
ratmat::rmatrix matrix::record() { return {rows, 2 * columns, data.data()}; }

ratmat::fraction matrix::at(int r, int c) const {
    // Entries lie row by row, numerator then denominator. In a 2 x 3 matrix, entry (1, 2) starts
    // at (1*3 + 2)*2 = 10, so it takes the last two of 12 doubles.
    const std::size_t i = (static_cast<std::size_t>(r) * columns + c) * 2;
    return {data[i], data[i + 1]};
}

void matrix::set(int r, int c, ratmat::fraction f) {
    const std::size_t i = (static_cast<std::size_t>(r) * columns + c) * 2;
    data[i] = f.numerator;
    data[i + 1] = f.denominator;
}

matrix make_matrix(int rows, int columns) {
    // The vector is zero-filled, so an entry nobody sets reads as 0/0, not 0/1.
    return {rows, columns, std::vector<double>(static_cast<std::size_t>(rows) * columns * 2)};
}

}  // namespace fuzz
