// The elimination passes in place, each sweep run once.
//
// Preconditions (in_place_applies): the six matrices n x n, n at least 1 for
// elimdown and 2 for elimup, on storage of their own, the target small
// (whole members below 2^63, nonzero denominators).
// Why they equal the reference:
// - Every sweep restarts from the saved target and repeats the steps of the
//   first, with the same elementary matrices and the same results, so one
//   sweep gives every elementary matrix; the transform is then their product
//   in the order the sweeps accumulate it, and every matrix is left as the
//   last sweep leaves it.
// - An elementary matrix is the identity with one column replaced, so a step
//   E x changes only the rows with an entry off the diagonal in that column
//   (and, forward, the pivot row it scales); each such entry is formed from the
//   same terms, in the same order of k, as mulm forms it, with the terms of the
//   identity's zeros left out (a zero term leaves a running sum as it is). An
//   unchanged row is an entry in normal form times 1/1, which mulm gives back
//   as it is wherever the entry is a product itself. The same holds for the
//   transform times an elementary matrix, column by column.
// - The elementary entries are scaled in doubles: a product of whole doubles
//   below 2^53 in magnitude is exact, zero signs included; past that they are
//   formed in 128 bits and kept as built where doubles hold them, else
//   normalised, as the reference scales them.
// So a step costs O(n^2) and a pass O(n^3). (The steps are inlined into the
// passes: the compiler would otherwise call them per entry.) Column j of the elementary matrix
// of column j is kept in column j of the previous matrix until the transform is
// formed; the target after the first step is kept in the scratch matrix. A
// value that is not small ends the kernel: the target is put back from the saved
// matrix, and the reference runs the pass.

#include <cstring>

#include <ratmat/basic.hpp>
#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/detail/small.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat::kernel {

namespace {

using detail::at;

struct small_value {
    std::int64_t n;
    std::int64_t d;
};

constexpr small_value unit{1, 1};

[[gnu::always_inline]] inline small_value get(const rmatrix* m, int r, int c) { return {detail::to_int(at(m, r, c)[0]), detail::to_int(at(m, r, c)[1])}; }

[[gnu::always_inline]] inline void put(rmatrix* m, int r, int c, std::int64_t n, std::int64_t d) {
    at(m, r, c)[0] = static_cast<double>(n);
    at(m, r, c)[1] = static_cast<double>(d);
}

// Column col of the matrix where the elementary column is kept.
struct column {
    const rmatrix* m;
    int col;
    small_value at(int k) const { return get(m, k, col); }
};

bool shaped(const rmatrix* m, int rows, int width) { return m->rows == rows && m->width == width; }

void copy_same(const rmatrix* source, rmatrix* dest) {
    std::memcpy(dest->data, source->data, sizeof(double) * static_cast<std::size_t>(source->rows * source->width));
}

bool put_back(rmatrix* target, const rmatrix* saved) {
    copy_same(saved, target);
    return false;
}

// sum += e s, e from the elementary matrix, s from the target; s_normal: s
// is in normal form and signs as it is (a unit factor times it is itself).
[[gnu::always_inline]] inline bool add_step_term(std::int64_t& sn, std::int64_t& sd, small_value e, small_value s,
                                                 bool s_normal, detail::smooth_memo& memo) {
    if (e.n == 0 || s.n == 0) return true;
    std::int64_t tn, td;
    return detail::product_term(e.n, e.d, s.n, s.d, false, s_normal, tn, td, memo) &&
           detail::add_term(sn, sd, tn, td, memo);
}

// No entry of row r of x is -q/q with q > 1.
[[gnu::always_inline]] inline bool row_signs_as_is(const rmatrix* x, int r) {
    const double* row = at(x, r, 0);
    bool minus_q = false;
    for (int j = 0; j < x->width; j += 2) minus_q |= (row[j] == -row[j + 1]) & (row[j + 1] != 1);
    return !minus_q;
}

// x := E x for the elementary matrix E of column j whose entries in that
// column are e: those from the diagonal down when below, else those above it.
[[gnu::always_inline]] inline bool eliminate(rmatrix* x, int j, column e, bool below, bool x_normal,
                                             detail::smooth_memo& memo) {
    const int n = x->rows;
    // The rows with an entry off the diagonal read row j as it was: they go first.
    const int from = below ? j + 1 : 0;
    const int to = below ? n : j;
    // The unit 1/1 times an entry in normal form is that entry; -1/1 times it
    // is too, unless it is -q/q: row j is looked at for those the first time
    // an elementary entry is -1/1, before it is written.
    int row_j_as_is = -1;
    const auto times_minus_one_as_is = [&] {
        if (row_j_as_is < 0) row_j_as_is = row_signs_as_is(x, j);
        return row_j_as_is != 0;
    };
    for (int i = from; i < to; ++i) {
        const small_value ei = e.at(i);
        const bool ei_normal = x_normal && (ei.n != -1 || ei.d != 1 || times_minus_one_as_is());
        for (int c = 0; c < n; ++c) {
            std::int64_t sn = 0, sd = 1;
            const bool ok = below ? add_step_term(sn, sd, ei, get(x, j, c), ei_normal, memo) &&
                                        add_step_term(sn, sd, unit, get(x, i, c), x_normal, memo)
                                  : add_step_term(sn, sd, unit, get(x, i, c), x_normal, memo) &&
                                        add_step_term(sn, sd, ei, get(x, j, c), ei_normal, memo);
            if (!ok) return false;
            put(x, i, c, sn, sd);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i >= from && i < to) continue;
        const bool scaled = below && i == j;
        if (!scaled && x_normal) continue;
        const small_value ei = scaled ? e.at(j) : unit;
        const bool ei_normal = x_normal && (ei.n != -1 || ei.d != 1 || times_minus_one_as_is());
        for (int c = 0; c < n; ++c) {
            std::int64_t sn = 0, sd = 1;
            if (!add_step_term(sn, sd, ei, get(x, i, c), ei_normal, memo)) return false;
            put(x, i, c, sn, sd);
        }
    }
    return true;
}

// t := t E, for t in normal form and E as for eliminate: only column j changes.
// t_as_is: no entry of t is -q/q with q > 1 (a unit factor times each entry
// is that entry with its sign); kept up to date with the entries written.
[[gnu::always_inline]] inline bool gather(rmatrix* t, int j, column e, bool below, bool& t_as_is,
                                          detail::smooth_memo& memo) {
    const int n = t->rows;
    const int from = below ? j : 0;
    const int to = below ? n : j + 1;
    const bool x_normal = t_as_is;  // row i's entry of column j is read before it is written
    for (int i = 0; i < n; ++i) {
        std::int64_t sn = 0, sd = 1;
        for (int k = from; k < to; ++k) {
            const small_value ek = !below && k == j ? unit : e.at(k);
            const small_value x = get(t, i, k);
            if (x.n == 0 || ek.n == 0) continue;
            std::int64_t tn, td;
            if (!detail::product_term(x.n, x.d, ek.n, ek.d, x_normal, false, tn, td, memo) ||
                !detail::add_term(sn, sd, tn, td, memo))
                return false;
        }
        put(t, i, j, sn, sd);
        t_as_is = t_as_is && detail::signs_as_is(sn, sd);
    }
    return true;
}

// An elementary entry times the pivot's members, as the reference scales it;
// false where the result is not small.
bool scale_entry(double* entry, double by_numerator, double by_denominator) {
    const double n = entry[0] * by_numerator, d = entry[1] * by_denominator;
    if (!(std::fabs(n) < 0x1p53) || !(std::fabs(d) < 0x1p53))
        return detail::scale_past_limit(entry, by_numerator, by_denominator);
    entry[0] = n;
    entry[1] = d;
    return true;
}

// e := the identity with column j replaced by the rows from..to-1 of column kept.
void rebuild(rmatrix* e, int j, int from, int to, column kept) {
    mid(e);
    for (int k = from; k < to; ++k) {
        at(e, k, j)[0] = at(kept.m, k, kept.col)[0];
        at(e, k, j)[1] = at(kept.m, k, kept.col)[1];
    }
}

}  // namespace

bool in_place_applies(rmatrix* const (&pass)[6], int least) {
    const int n = pass[5]->rows;
    if (n < least) return false;
    for (const rmatrix* m : pass)
        if (!shaped(m, n, 2 * n)) return false;
    return detail::apart(pass, 6, n) && detail::small_block(pass[5], n, n);
}

bool elimdown_in_place(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                       rmatrix* saved, rmatrix* target, detail::smooth_memo& memo, bool* transform_as_is) {
    rmatrix *T = transform, *E = elementary, *P = previous, *S = scratch, *V = saved, *X = target;
    const int n = X->rows;
    copy_same(X, V);
    mid(T);
    for (int j = 0; j < n; ++j) {
        for (int k = j + 1; k < n; ++k) {
            at(P, k, j)[0] = -at(X, k, j)[0];
            at(P, k, j)[1] = at(X, k, j)[1];
        }
        at(P, j, j)[0] = 1.0;
        at(P, j, j)[1] = 1.0;
        fraction p{at(X, j, j)[0], at(X, j, j)[1]};
        checkpivot(p);
        if (p.numerator < 0) {
            p.numerator = -p.numerator;
            p.denominator = -p.denominator;
        }
        for (int k = j; k < n; ++k)
            if (!scale_entry(at(P, k, j), p.denominator, p.numerator)) return put_back(X, V);
        // After the first step the target is a product, in normal form.
        if (!eliminate(X, j, {P, j}, true, j > 0, memo)) return put_back(X, V);
        if (j == 0) copy_same(X, S);
    }
    // As the last sweep leaves them: it is the first step alone.
    rebuild(E, 0, 0, n, {P, 0});
    bool t_as_is = true;  // the identity
    for (int j = n - 1; j >= 1; --j)
        if (!gather(T, j, {P, j}, true, t_as_is, memo)) return put_back(X, V);
    copy_same(T, P);
    if (!gather(T, 0, {E, 0}, true, t_as_is, memo)) return put_back(X, V);
    copy_same(S, X);
    copy_same(V, S);
    if (transform_as_is != nullptr) *transform_as_is = t_as_is;
    return true;
}

bool elimup_in_place(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                     rmatrix* saved, rmatrix* target, bool target_normal, detail::smooth_memo& memo,
                     bool* transform_as_is) {
    rmatrix *T = transform, *E = elementary, *P = previous, *S = scratch, *V = saved, *X = target;
    const int n = X->rows;
    copy_same(X, V);
    mid(T);
    for (int j = n - 1; j >= 1; --j) {
        for (int k = 0; k < j; ++k) {
            at(P, k, j)[0] = -at(X, k, j)[0];
            at(P, k, j)[1] = at(X, k, j)[1];
        }
        if (!eliminate(X, j, {P, j}, false, j < n - 1 || target_normal, memo)) return put_back(X, V);
        if (j == n - 1) copy_same(X, S);
    }
    // As the last sweep leaves them: it is the step for the last column alone.
    rebuild(E, n - 1, 0, n - 1, {P, n - 1});
    bool t_as_is = true;  // the identity
    for (int j = 1; j <= n - 2; ++j)
        if (!gather(T, j, {P, j}, false, t_as_is, memo)) return put_back(X, V);
    copy_same(T, P);
    if (!gather(T, n - 1, {E, n - 1}, false, t_as_is, memo)) return put_back(X, V);
    copy_same(S, X);
    copy_same(V, S);
    if (transform_as_is != nullptr) *transform_as_is = t_as_is;
    return true;
}

}  // namespace ratmat::kernel
