// The elimination passes at every magnitude, each sweep run once.
//
// Preconditions (pass_applies): the six matrices n x n, n at least 1 for
// elimdown and 2 for elimup, on storage of their own, the target in range
// (whole, finite members and nonzero denominators).
// Why they equal the reference:
// - Every sweep restarts from the saved target and repeats the steps of the
//   first, with the same elementary matrices and the same results, so one
//   sweep gives every elementary matrix; the transform is then their product
//   in the order the sweeps accumulate it, and every matrix is left as the
//   last sweep leaves it. A failure (a zero pivot, a value too large) comes
//   at the step of the first sweep where the reference meets it.
// - An elementary matrix is the identity with one column replaced, so a step
//   E x changes only the rows with an entry off the diagonal in that column
//   (and, forward, the pivot row it scales); each such entry is formed from the
//   same terms, in the same order of k, as mulm forms it, with the terms of the
//   identity's zeros left out (a zero term leaves a running sum as it is). A
//   row that E leaves as it is holds entries as the settle step leaves them,
//   never a negative zero, wherever the pass has stored them itself (after
//   its first step) or the target was settled: 1/1 times such an entry is
//   that entry. The same holds for the transform times an elementary matrix,
//   column by column. A term of a unit with such an entry is formed as it
//   stands (unit_term).
// - The elementary entries are scaled as the reference scales them: see
//   scale_elementary.
// So a step costs O(n^2) and a pass O(n^3). Column j of the elementary matrix
// of column j is kept in column j of the previous matrix until the transform is
// formed; the steps after the first are taken in the scratch matrix, so that
// the target is left after the first step, as the last sweep leaves it.

#include <cassert>
#include <cmath>
#include <cstring>

#include <ratmat/basic.hpp>
#include <ratmat/detail/fast.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat::fast {

namespace {

using detail::known;

constexpr fraction unit{1.0, 1.0};

// The two passes: the forward one clears each column below the diagonal and
// scales the pivot row, the backward one clears each column above it.
enum class pass { forward, backward };

// Column col of the matrix where the elementary column is kept (its record
// as it was given: not changed by the entries stored through it).
struct column {
    column(const rmatrix* kept, int c) : m(*kept), col(c) {}
    rmatrix m;
    int col;
    fraction at(int k) const { return fractionat(&m, k, col); }
};

void copy_same(const rmatrix* source, rmatrix* dest) {
    std::memcpy(dest->data, source->data, sizeof(double) * static_cast<std::size_t>(source->rows * source->width));
}

// x := E x for the elementary matrix E of column j whose entries in that
// column are e: those from the diagonal down forward, those above it
// backward. X tells what is known of x's entries (settled: the pass stored
// them, or they were so).
template <pass P, known X>
[[gnu::always_inline]] inline void eliminate(rmatrix* target, int j, column e, detail::smooth_memo& memo) {
    assert(X != known::settled || settled_entries(target, target->rows, target->rows));
    rmatrix record = *target;  // not changed by the entries stored through it
    rmatrix* const x = &record;
    constexpr bool forward = P == pass::forward;
    constexpr known E = known::in_range;  // the elementary entries as built
    const int n = x->rows;
    // The rows with an entry off the diagonal read row j as it was: they go first.
    const int from = forward ? j + 1 : 0;
    const int to = forward ? n : j;
    const detail::factor one = detail::factor_of(unit);
    for (int i = from; i < to; ++i) {
        const fraction ei = e.at(i);
        if (X == known::settled && ei.numerator == 0) continue;  // 1/1 times the row, as it is
        const detail::factor by = detail::factor_of(ei);
        for (int c = 0; c < n; ++c) {
            const fraction xj = fractionat(x, j, c), xi = fractionat(x, i, c);
            // The two terms in the order of k: forward, e's row j comes first.
            detail::running_sum s;
            s.clear();
            if (forward && ei.numerator != 0 && xj.numerator != 0) s.add_product<E, X>(by, xj, memo, "mulm");
            if (xi.numerator != 0) s.add_product<E, X>(one, xi, memo, "mulm");
            if (!forward && ei.numerator != 0 && xj.numerator != 0) s.add_product<E, X>(by, xj, memo, "mulm");
            setfraction(x, i, c, s.value());
        }
    }
    // The rows E leaves as they are, and forward the pivot row, which it scales.
    for (int i = 0; i < n; ++i) {
        if (i >= from && i < to) continue;
        const bool scaled = forward && i == j;
        if (X == known::settled && !scaled) continue;
        const detail::factor by = scaled ? detail::factor_of(e.at(j)) : one;
        for (int c = 0; c < n; ++c) {
            const fraction xi = fractionat(x, i, c);
            detail::running_sum s;
            s.clear();
            if (xi.numerator != 0) s.add_product<E, X>(by, xi, memo, "mulm");
            setfraction(x, i, c, s.value());
        }
    }
}

// The step on x of the kind its entries are.
template <pass P>
void eliminate(rmatrix* x, int j, column e, known x_known, detail::smooth_memo& memo) {
    if (x_known == known::settled)
        eliminate<P, known::settled>(x, j, e, memo);
    else
        eliminate<P, known::in_range>(x, j, e, memo);
}

// t := t E, for the transform t, which the pass has stored itself (settled),
// and E as for eliminate: only column j changes.
template <pass P>
void gather(rmatrix* transform, int j, column e, detail::smooth_memo& memo) {
    assert(settled_entries(transform, transform->rows, transform->rows));
    rmatrix record = *transform;  // not changed by the entries stored through it
    rmatrix* const t = &record;
    constexpr bool forward = P == pass::forward;
    const int n = t->rows;
    const int from = forward ? j : 0;
    const int to = forward ? n : j + 1;
    for (int i = 0; i < n; ++i) {
        detail::running_sum s;
        s.clear();
        for (int k = from; k < to; ++k) {
            const fraction ek = !forward && k == j ? unit : e.at(k);
            const fraction x = fractionat(t, i, k);
            if (x.numerator == 0 || ek.numerator == 0) continue;
            s.add_product<known::settled, known::in_range>(detail::factor_of(x), ek, memo, "mulm");
        }
        setfraction(t, i, j, s.value());
    }
}

// An elementary entry times the pivot's members, as the reference scales it:
// products of whole doubles below 2^53 are exact, zero signs included, and
// held as built; other entries take the reference's own step.
void scale_elementary(double* entry, double by_numerator, double by_denominator) {
    const double n = entry[0] * by_numerator, d = entry[1] * by_denominator;
    constexpr auto limit = static_cast<double>(detail::held_limit);
    if (std::fabs(n) < limit && std::fabs(d) < limit) {
        entry[0] = n;
        entry[1] = d;
        return;
    }
    reference::scale_entry(entry, by_numerator, by_denominator);
}

// e := the identity with column j replaced by the rows from..to-1 of column kept.
void rebuild(rmatrix* e, int j, int from, int to, column kept) {
    mid(e);
    for (int k = from; k < to; ++k) setfraction(e, k, j, kept.at(k));
}

// elimdown: each column's elementary entries built in the previous matrix
// and its step taken once; then the transform gathered, and every matrix
// left as the last sweep leaves it, which is the first step alone.
void forward(const pass_matrices& pass, const in_range& target, detail::smooth_memo& memo) {
    rmatrix *T = pass.transform, *E = pass.elementary, *P = pass.previous, *S = pass.scratch, *V = pass.saved,
            *X = pass.target;
    assert(target.matrix() == X);
    const int n = target.rows();
    copy_same(X, V);
    mid(T);
    // The first step is taken in the target, which it leaves as the last
    // sweep does; the steps after it in a copy of it in the scratch matrix.
    rmatrix* W = X;
    for (int j = 0; j < n; ++j) {
        for (int k = j + 1; k < n; ++k) {
            const fraction x = fractionat(W, k, j);
            setfraction(P, k, j, {-x.numerator, x.denominator});
        }
        setfraction(P, j, j, unit);
        fraction p = fractionat(W, j, j);
        checkpivot(p);
        if (p.numerator < 0) {
            p.numerator = -p.numerator;
            p.denominator = -p.denominator;
        }
        for (int k = j; k < n; ++k) scale_elementary(entryat(P, k, j), p.denominator, p.numerator);
        // After the first step the pass has stored every entry of the target.
        eliminate<pass::forward>(W, j, {P, j}, j > 0 ? known::settled : known::in_range, memo);
        if (j == 0) {
            copy_same(X, S);
            W = S;
        }
    }
    rebuild(E, 0, 0, n, {P, 0});
    for (int j = n - 1; j >= 1; --j) gather<pass::forward>(T, j, {P, j}, memo);
    copy_same(T, P);
    gather<pass::forward>(T, 0, {E, 0}, memo);
    copy_same(V, S);
}

// elimup, target_known telling what is known of the target: the same, the
// columns from the last one down, every matrix left as the step for the last
// column alone leaves it.
void backward(const pass_matrices& pass, const in_range& target, known target_known, detail::smooth_memo& memo) {
    rmatrix *T = pass.transform, *E = pass.elementary, *P = pass.previous, *S = pass.scratch, *V = pass.saved,
            *X = pass.target;
    assert(target.matrix() == X);
    const int n = target.rows();
    copy_same(X, V);
    mid(T);
    rmatrix* W = X;  // as forward: the first step in the target, the others in the scratch matrix
    for (int j = n - 1; j >= 1; --j) {
        for (int k = 0; k < j; ++k) {
            const fraction x = fractionat(W, k, j);
            setfraction(P, k, j, {-x.numerator, x.denominator});
        }
        // After the first step the pass has stored every entry of the target;
        // a settled target is so from the start.
        eliminate<pass::backward>(W, j, {P, j}, j < n - 1 ? known::settled : target_known, memo);
        if (j == n - 1) {
            copy_same(X, S);
            W = S;
        }
    }
    rebuild(E, n - 1, 0, n - 1, {P, n - 1});
    for (int j = 1; j <= n - 2; ++j) gather<pass::backward>(T, j, {P, j}, memo);
    copy_same(T, P);
    gather<pass::backward>(T, n - 1, {E, n - 1}, memo);
    copy_same(V, S);
}

}  // namespace

settled elimdown(const pass_matrices& pass, const in_range& target, detail::smooth_memo& memo) {
    forward(pass, target, memo);
    return settled(pass.transform, target.rows(), target.rows());
}

settled elimup(const pass_matrices& pass, const in_range& target, detail::smooth_memo& memo) {
    backward(pass, target, known::in_range, memo);
    return settled(pass.transform, target.rows(), target.rows());
}

settled elimup(const pass_matrices& pass, const settled& target, detail::smooth_memo& memo) {
    backward(pass, target, known::settled, memo);
    return settled(pass.transform, target.rows(), target.rows());
}

}  // namespace ratmat::fast
