/*
 * Predicts the result of fraction arithmetic and checks an observed run against the prediction.
 * The model functions turn pairs of doubles into the oracle's whole numbers, compute there and
 * report its exceptions as flags. The literal members work the cross-multiplied formulas in
 * doubles, with take clearing a flag at values outside the exact range. check_entry first settles
 * whether the run had to fail or return, and compares values only after a return.
 */
#include "arith.hpp"

#include <cmath>

#include <oracle/exact.hpp>

namespace fuzz {

namespace {

oracle::Frac exact(ratmat::fraction f) { return {oracle::whole(f.numerator), oracle::whole(f.denominator)}; }

// The oracle's entry, or the failure where it cannot be held.
template <class Compute>
expected model(Compute compute) {
    // The conversions to double are inside the try as well, so either exception becomes a flag
    // whether the computation or the conversion raised it.
    try {
        const oracle::Frac f = compute();
        return {false, oracle::to_double(f.n), oracle::to_double(f.d)};
    } catch (const oracle::ValueTooLarge&) {
        return {true};
    } catch (const oracle::OutOfRange&) {
        return {.unknown = true};
    }
}

}  // namespace

expected model_addf(ratmat::fraction a, ratmat::fraction b) {
    // Both operands are normalised first, in doubles: beyond 2^53 the walk in
    // doubles is what the normal form of a pair of doubles is.
    a = literal_reducef(a.numerator, a.denominator);
    b = literal_reducef(b.numerator, b.denominator);
    return model_combine(a, b, +1);
}

expected model_combine(ratmat::fraction a, ratmat::fraction b, int sign) {
    oracle::Arith ar;
    // Operands go in as given, without the reduction model_addf does first. A sign of zero selects
    // the difference.
    return model([&] { return sign > 0 ? ar.sum(exact(a), exact(b)) : ar.difference(exact(a), exact(b)); });
}

expected model_scale(ratmat::fraction a, double kn, double kd) {
    oracle::Arith ar;
    return model([&] { return ar.scaled({oracle::whole(kn), oracle::whole(kd)}, exact(a)); });
}

expected model_dot(const std::vector<ratmat::fraction>& left,
                   const std::vector<ratmat::fraction>& right) {
    std::vector<oracle::Frac> l, r;
    for (const auto& f : left) l.push_back(exact(f));
    for (const auto& f : right) r.push_back(exact(f));
    oracle::Arith ar;
    return model([&] { return ar.dot(l, r); });
}

double literal::take(double x) {
    // The negated less-than also catches NaN, which compares false with everything. A value such
    // as 0.5 fails the second test. Nothing here sets the flag back, so one such value marks the
    // whole sequence.
    if (!(std::fabs(x) < exact_limit) || x != std::trunc(x)) exact = false;
    return x;
}

ratmat::fraction literal::addf(ratmat::fraction a, ratmat::fraction b) {
    // The operands are recorded before reduction, which could otherwise shrink a value beyond the
    // limit and hide it.
    take(a.numerator), take(a.denominator), take(b.numerator), take(b.denominator);
    a = literal_reducef(a.numerator, a.denominator);
    b = literal_reducef(b.numerator, b.denominator);
    return literal_reducef(add(mul(a.numerator, b.denominator), mul(b.numerator, a.denominator)),
                           mul(a.denominator, b.denominator));
}

ratmat::fraction literal::combine(ratmat::fraction a, ratmat::fraction b, int sign) {
    // For 1/2 minus 1/3, left is 3, right is 2 and the common denominator is 6, giving 1/6.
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
    // The output must match in full, so extra text around the message also fails. The explicit
    // length is needed because a string_view need not end in a null.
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
    // An unknown prediction skips only this comparison; the normal form check below still applies.
    if (!want.unknown && (!same(got.numerator, want.n) || !same(got.denominator, want.d)))
        fault("%s gave %s, expected %s", what, show(got.numerator, got.denominator).c_str(),
              show(want.n, want.d).c_str());
    // Equal members are 1/1; a zero denominator of a nonzero numerator passes through.
    if (got.denominator != 0 && !normal_form(got.numerator, got.denominator))
        fault("%s gave %s, not in normal form", what, show(got.numerator, got.denominator).c_str());
}

void check_entry(const char* what, const char* routine, const outcome& run, const expected& want,
                 ratmat::fraction got) {
    // With an unknown prediction both outcomes are accepted, but an exit must still be the
    // too-large stop.
    if (want.too_large || (want.unknown && run.exited)) {
        expect_failure(what, run, oracle::too_large_stop(routine));
        return;
    }
    expect_return(what, run);
    expect_entry(what, want, got);
}

// The column count doubles because a fraction fills two doubles. The pointer leads into data, so
// it holds only while that vector lives and is not reallocated.
ratmat::rmatrix matrix::record() { return {rows, 2 * columns, data.data()}; }

ratmat::fraction matrix::at(int r, int c) const {
    // With 3 columns, row 1 and column 2 give (3 + 2) * 2 = 10: numerator at 10, denominator at
    // 11. Indices count from zero and must be in range.
    const std::size_t i = (static_cast<std::size_t>(r) * columns + c) * 2;
    return {data[i], data[i + 1]};
}

void matrix::set(int r, int c, ratmat::fraction f) {
    const std::size_t i = (static_cast<std::size_t>(r) * columns + c) * 2;
    data[i] = f.numerator;
    data[i + 1] = f.denominator;
}

matrix make_matrix(int rows, int columns) {
    // The vector is zero-filled, so entries read 0/0 until set.
    return {rows, columns, std::vector<double>(static_cast<std::size_t>(rows) * columns * 2)};
}

}  // namespace fuzz
