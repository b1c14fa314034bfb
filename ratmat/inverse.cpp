#include <ratmat/inverse.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <ratmat/basic.hpp>
#include <ratmat/exact.hpp>
#include <ratmat/product.hpp>

namespace ratmat {

namespace {

using detail::at;

// Scales an elementary entry by the pivot's members, exactly; the entry stays
// unreduced while it can be held, and is normalised where it cannot.
void scale(double* entry, double by_numerator, double by_denominator) {
    const double en = entry[0], ed = entry[1];
    if (!detail::whole(en) || !detail::whole(ed) || !detail::whole(by_numerator) ||
        !detail::whole(by_denominator)) {
        entry[0] = en * by_numerator;
        entry[1] = ed * by_denominator;
        return;
    }
    detail::product num = detail::times(en, by_numerator);
    detail::product den = detail::times(ed, by_denominator);
    const auto limit = static_cast<detail::i128>(detail::exact_limit);
    if (num.value > -limit && num.value < limit && den.value > -limit && den.value < limit) {
        entry[0] = num.value == 0 ? (num.neg0 ? -0.0 : 0.0) : static_cast<double>(num.value);
        entry[1] = den.value == 0 ? (den.neg0 ? -0.0 : 0.0) : static_cast<double>(den.value);
        return;
    }
    fraction f = detail::normal(num.value, den.value, num.neg0, den.neg0);
    entry[0] = f.numerator;
    entry[1] = f.denominator;
}

// One elimination step: x := e s, through a copy of x.
void apply(const rmatrix* e, rmatrix* scratch, rmatrix* x) {
    copym(x, scratch);
    mulm(e, scratch, x);
}

// t := t e, through a copy of t.
void accumulate(rmatrix* t, rmatrix* previous, const rmatrix* e) {
    copym(t, previous);
    mulm(previous, e, t);
}

// Every sweep of a pass restarts from the same target and repeats the steps of
// the first sweep, with the same elementary matrices and the same results. Up
// to this order a pass runs its first sweep once, keeps the elementary columns
// it built, forms the transform from them and leaves every matrix as the last
// sweep does.
constexpr int kept_order = 8;

using column_store = double[kept_order][2 * kept_order];
using matrix_store = double[2 * kept_order * kept_order];

bool shaped(const rmatrix* m, int rows, int width) { return m->rows == rows && m->width == width; }

// No two of the matrices share storage.
bool apart(const rmatrix* const* ms, int count) {
    for (int i = 0; i < count; ++i)
        for (int k = i + 1; k < count; ++k)
            if (detail::overlaps(ms[i], ms[i]->rows, ms[k], ms[k]->rows)) return false;
    return true;
}

// The six matrices of a pass are n x n on storage of their own, n within the kept order.
bool keeps_sweeps(rmatrix* const (&ms)[6], int least) {
    const int n = ms[5]->rows;
    if (n < least || n > kept_order) return false;
    for (const rmatrix* m : ms)
        if (!shaped(m, n, 2 * n)) return false;
    return apart(ms, 6);
}

// copym for two matrices of one shape on storage of their own.
void copy_same(const rmatrix* source, rmatrix* dest) {
    std::memcpy(dest->data, source->data, sizeof(double) * static_cast<std::size_t>(source->rows * source->width));
}

void save(const rmatrix* m, double* to) {
    std::memcpy(to, m->data, sizeof(double) * static_cast<std::size_t>(m->rows * m->width));
}

void restore(rmatrix* m, const double* from) {
    std::memcpy(m->data, from, sizeof(double) * static_cast<std::size_t>(m->rows * m->width));
}

// e := the identity with column j replaced by the kept entries of rows from..to-1.
void rebuild(rmatrix* e, int j, int from, int to, const double* column) {
    mid(e);
    for (int k = from; k < to; ++k) {
        at(e, k, j)[0] = column[2 * k];
        at(e, k, j)[1] = column[2 * k + 1];
    }
}

void elimdown_plain(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                    rmatrix* saved, rmatrix* target) {
    const int n = target->rows;
    copym(target, saved);
    mid(transform);
    for (int i = 0; i < n; ++i) {
        copym(saved, target);
        for (int j = 0; j <= n - 1 - i; ++j) {
            mid(elementary);
            for (int k = j + 1; k < n; ++k) {
                at(elementary, k, j)[0] = -at(target, k, j)[0];
                at(elementary, k, j)[1] = at(target, k, j)[1];
            }
            fraction p{at(target, j, j)[0], at(target, j, j)[1]};
            checkpivot(p);
            if (p.numerator < 0) {
                p.numerator = -p.numerator;
                p.denominator = -p.denominator;
            }
            for (int k = j; k < n; ++k) scale(at(elementary, k, j), p.denominator, p.numerator);
            apply(elementary, scratch, target);
        }
        accumulate(transform, previous, elementary);
    }
}

void elimup_plain(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                  rmatrix* saved, rmatrix* target) {
    const int n = target->rows;
    copym(target, saved);
    mid(transform);
    for (int i = 0; i <= n - 2; ++i) {
        copym(saved, target);
        for (int j = n - 1; j >= i + 1; --j) {
            mid(elementary);
            for (int k = 0; k < j; ++k) {
                at(elementary, k, j)[0] = -at(target, k, j)[0];
                at(elementary, k, j)[1] = at(target, k, j)[1];
            }
            apply(elementary, scratch, target);
        }
        accumulate(transform, previous, elementary);
    }
}

// The passes on small entries (whole members below 2^53, nonzero
// denominators) work in place: an elementary matrix differs from the identity
// in one column, so a step changes only the rows with an entry in that column,
// and an accumulation only that column of the transform. Every entry that
// changes is formed from the same terms, in the same order, as mulm forms it;
// the others are entries in normal form times 1/1, which mulm leaves as they are.

struct whole_entry {
    std::int64_t n;
    std::int64_t d;
};

whole_entry get(const rmatrix* m, int r, int c) {
    const double* e = at(m, r, c);
    return {static_cast<std::int64_t>(e[0]), static_cast<std::int64_t>(e[1])};
}

void put(rmatrix* m, int r, int c, std::int64_t n, std::int64_t d) {
    double* e = at(m, r, c);
    e[0] = static_cast<double>(n);
    e[1] = static_cast<double>(d);
}

whole_entry kept(const double* column, int k) {
    return {static_cast<std::int64_t>(column[2 * k]), static_cast<std::int64_t>(column[2 * k + 1])};
}

// sum += the term e s, where e comes from the elementary matrix and s from the target.
void add_step_term(std::int64_t& sn, std::int64_t& sd, whole_entry e, whole_entry s, bool s_normal) {
    if (e.n == 0 || s.n == 0) return;
    std::int64_t tn, td;
    detail::product_term(e.n, e.d, s.n, s.d, false, s_normal, tn, td);
    detail::add_to_sum(sn, sd, tn, td);
}

// x := e x, as mulm (e, copy of x) forms it, for the elementary matrix e of
// column j whose entries in that column are kept in column: those from the
// diagonal down when below, else those above it.
void eliminate(rmatrix* x, int j, const double* column, bool below, bool x_normal) {
    const int n = x->rows;
    const whole_entry unit{1, 1};
    // The rows with an entry off the diagonal read row j as it was: they go first.
    const int from = below ? j + 1 : 0;
    const int to = below ? n : j;
    for (int i = from; i < to; ++i) {
        const whole_entry e = kept(column, i);
        for (int c = 0; c < n; ++c) {
            std::int64_t sn = 0, sd = 1;
            if (below) {
                add_step_term(sn, sd, e, get(x, j, c), x_normal);
                add_step_term(sn, sd, unit, get(x, i, c), x_normal);
            } else {
                add_step_term(sn, sd, unit, get(x, i, c), x_normal);
                add_step_term(sn, sd, e, get(x, j, c), x_normal);
            }
            put(x, i, c, sn, sd);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i >= from && i < to) continue;
        const bool scaled = below && i == j;
        if (!scaled && x_normal) continue;
        const whole_entry e = scaled ? kept(column, j) : unit;
        for (int c = 0; c < n; ++c) {
            std::int64_t sn = 0, sd = 1;
            add_step_term(sn, sd, e, get(x, i, c), x_normal);
            put(x, i, c, sn, sd);
        }
    }
}

// t := t e, as mulm (copy of t, e) forms it, for t in normal form and e as for eliminate.
void gather(rmatrix* t, int j, const double* column, bool below) {
    const int n = t->rows;
    const int from = below ? j : 0;
    const int to = below ? n : j + 1;
    for (int i = 0; i < n; ++i) {
        std::int64_t sn = 0, sd = 1;
        for (int k = from; k < to; ++k) {
            const whole_entry e = !below && k == j ? whole_entry{1, 1} : kept(column, k);
            const whole_entry x = get(t, i, k);
            if (x.n == 0 || e.n == 0) continue;
            std::int64_t tn, td;
            detail::product_term(x.n, x.d, e.n, e.d, true, false, tn, td);
            detail::add_to_sum(sn, sd, tn, td);
        }
        put(t, i, j, sn, sd);
    }
}

// elimdown for six distinct n x n matrices, the target with small entries.
void elimdown_fast(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                   rmatrix* saved, rmatrix* target) {
    const int n = target->rows;
    column_store columns;
    matrix_store first;
    copy_same(target, saved);
    mid(transform);
    for (int j = 0; j < n; ++j) {
        double* column = columns[j];
        for (int k = j + 1; k < n; ++k) {
            column[2 * k] = -at(target, k, j)[0];
            column[2 * k + 1] = at(target, k, j)[1];
        }
        column[2 * j] = 1.0;
        column[2 * j + 1] = 1.0;
        fraction p{at(target, j, j)[0], at(target, j, j)[1]};
        checkpivot(p);
        if (p.numerator < 0) {
            p.numerator = -p.numerator;
            p.denominator = -p.denominator;
        }
        for (int k = j; k < n; ++k) scale(column + 2 * k, p.denominator, p.numerator);
        // After the first step the target is a product, in normal form.
        eliminate(target, j, column, true, j > 0);
        if (j == 0) save(target, first);
    }
    for (int j = n - 1; j >= 0; --j) {
        if (j == 0) copy_same(transform, previous);
        gather(transform, j, columns[j], true);
    }
    // As the last sweep leaves them: it is the first step alone.
    rebuild(elementary, 0, 0, n, columns[0]);
    copy_same(saved, scratch);
    restore(target, first);
}

// elimup for six distinct n x n matrices, n >= 2, the target with small
// entries; target_normal: they are in normal form too.
void elimup_fast(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                 rmatrix* saved, rmatrix* target, bool target_normal) {
    const int n = target->rows;
    column_store columns;
    matrix_store first;
    copy_same(target, saved);
    mid(transform);
    for (int j = n - 1; j >= 1; --j) {
        double* column = columns[j];
        for (int k = 0; k < j; ++k) {
            column[2 * k] = -at(target, k, j)[0];
            column[2 * k + 1] = at(target, k, j)[1];
        }
        eliminate(target, j, column, false, j < n - 1 || target_normal);
        if (j == n - 1) save(target, first);
    }
    for (int j = 1; j <= n - 1; ++j) {
        if (j == n - 1) copy_same(transform, previous);
        gather(transform, j, columns[j], false);
    }
    // As the last sweep leaves them: it is the step for the last column alone.
    rebuild(elementary, n - 1, 0, n - 1, columns[n - 1]);
    copy_same(saved, scratch);
    restore(target, first);
}

}  // namespace

void augm(const rmatrix* source, rmatrix* identity, rmatrix* augmented) {
    const int n = source->rows;
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            at(augmented, k, j)[0] = at(source, k, j)[0];
            at(augmented, k, j)[1] = at(source, k, j)[1];
        }
    mid(identity);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            at(augmented, k, n + j)[0] = at(identity, k, j)[0];
            at(augmented, k, n + j)[1] = at(identity, k, j)[1];
        }
}

void rhalfm(const rmatrix* augmented, rmatrix* dest) {
    const int n = augmented->rows;
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            at(dest, k, j)[0] = at(augmented, k, n + j)[0];
            at(dest, k, j)[1] = at(augmented, k, n + j)[1];
        }
}

void checkpivot(fraction pivot) {
    if (pivot.numerator != 0) return;
    std::printf("\n The value of pivot is 0. ");
    std::printf("\n You must use another method.");
    std::printf("\n\n Press a key to continue \n");
    std::fflush(stdout);
    std::getchar();
    std::exit(1);
}

void elimdown(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
              rmatrix* saved, rmatrix* target) {
    rmatrix* const all[6] = {transform, elementary, previous, scratch, saved, target};
    if (keeps_sweeps(all, 1) && detail::small_entries(target, target->rows, target->rows))
        elimdown_fast(transform, elementary, previous, scratch, saved, target);
    else
        elimdown_plain(transform, elementary, previous, scratch, saved, target);
}

void elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
            rmatrix* saved, rmatrix* target) {
    rmatrix* const all[6] = {transform, elementary, previous, scratch, saved, target};
    if (keeps_sweeps(all, 2) && detail::small_entries(target, target->rows, target->rows))
        elimup_fast(transform, elementary, previous, scratch, saved, target, false);
    else
        elimup_plain(transform, elementary, previous, scratch, saved, target);
}

void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform,
          rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
          rmatrix* augmented, rmatrix* work) {
    const int n = source->rows;
    const rmatrix* const all[10] = {source, copy,  result, transform, elementary,
                                    previous, scratch, saved, augmented, work};
    bool fast = n >= 1 && n <= kept_order && shaped(augmented, n, 4 * n) && shaped(work, n, 4 * n);
    for (int i = 0; i < 8 && fast; ++i) fast = shaped(all[i], n, 2 * n);
    fast = fast && apart(all, 10) && detail::small_entries(source, n, n);
    if (!fast) {
        augm(source, transform, augmented);
        elimdown(transform, elementary, previous, scratch, saved, source);
        mulm(transform, augmented, work);
        mulm(transform, copy, source);
        elimup(transform, elementary, previous, scratch, saved, source);
        mulm(transform, work, augmented);
        rhalfm(augmented, result);
        return;
    }
    // Small entries in the source: every product below is of small entries,
    // and every product is in normal form.
    using detail::a_normal;
    using detail::a_small;
    using detail::b_normal;
    using detail::b_small;
    augm(source, transform, augmented);
    elimdown_fast(transform, elementary, previous, scratch, saved, source);
    detail::multiply(transform, augmented, work, a_small | a_normal | b_small);
    // L X from the copy is the left half of L [X | I] when the copy holds X as
    // the augmented matrix does.
    const std::size_t half = sizeof(double) * 2 * static_cast<std::size_t>(n);
    bool same = true;
    for (int k = 0; k < n && same; ++k) same = std::memcmp(at(copy, k, 0), at(augmented, k, 0), half) == 0;
    bool upper_small = true;
    if (same) {
        for (int k = 0; k < n; ++k) std::memcpy(at(source, k, 0), at(work, k, 0), half);
    } else {
        upper_small = detail::multiply(transform, copy, source, a_small | a_normal);
    }
    if (n >= 2 && upper_small)
        elimup_fast(transform, elementary, previous, scratch, saved, source, true);
    else
        elimup_plain(transform, elementary, previous, scratch, saved, source);
    const unsigned by_backward = upper_small ? a_small | a_normal : 0u;
    detail::multiply(transform, work, augmented, by_backward | b_small | b_normal);
    rhalfm(augmented, result);
}

}  // namespace ratmat
