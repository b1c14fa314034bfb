#include <ratmat/inverse.hpp>

#include <cstdio>
#include <cstdlib>

#include <ratmat/basic.hpp>
#include <ratmat/exact.hpp>
#include <ratmat/product.hpp>

namespace ratmat {

namespace {

double* at(const rmatrix* m, int r, int c) {
    return m->data + static_cast<std::ptrdiff_t>(r) * m->width + 2 * c;
}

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
        entry[1] = static_cast<double>(den.value);
        return;
    }
    fraction f = detail::normal(num.value, den.value, num.neg0);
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

void elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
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

void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform,
          rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
          rmatrix* augmented, rmatrix* work) {
    augm(source, transform, augmented);
    elimdown(transform, elementary, previous, scratch, saved, source);
    mulm(transform, augmented, work);
    mulm(transform, copy, source);
    elimup(transform, elementary, previous, scratch, saved, source);
    mulm(transform, work, augmented);
    rhalfm(augmented, result);
}

}  // namespace ratmat
