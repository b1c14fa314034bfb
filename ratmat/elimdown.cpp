// elimdown: the forward pass.

#include <ratmat/basic.hpp>
#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/shapes.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/settle.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

// Forward elimination: transform becomes the product of the steps that bring the target to upper
// triangular form with a unit diagonal. After the shape check, a fast routine runs where
// pass_applies allows it, otherwise the reference loop, which scales each column by its pivot in
// scale_entry and applies it with mulm. Each sweep restarts from the saved target, so the target
// ends with only the first step applied.
void elimdown(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
              rmatrix* target) {
    const fast::pass_matrices pass{transform, elementary, previous, scratch, saved, target};
    const detail::pass_shape shape = detail::check_pass(pass, "elimdown");
    if (const auto known = fast::pass_applies(pass, shape, 1)) {
        detail::smooth_memo memo;
        fast::elimdown(pass, *known, memo);
        return;
    }
    reference::elimdown(transform, elementary, previous, scratch, saved, target);
}

void reference::scale_entry(double* entry, double by_numerator, double by_denominator) {
    const double en = entry[0], ed = entry[1];
    if (!detail::whole(en) || !detail::whole(ed) || !detail::whole(by_numerator) || !detail::whole(by_denominator)) {
        entry[0] = en * by_numerator;
        entry[1] = ed * by_denominator;
        return;
    }
    using detail::exact;
    const exact n = exact::product(en, by_numerator), d = exact::product(ed, by_denominator);
    // Products that doubles hold are stored without reduction: 2/3 scaled by 3 and 2 stays 6/6.
    if (n.held() && d.held()) {
        entry[0] = n.to_double();
        entry[1] = d.to_double();
        return;
    }
    const fraction f = detail::settle(n, ed, by_denominator, "elimdown");
    entry[0] = f.numerator;
    entry[1] = f.denominator;
}

void reference::elimdown(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                         rmatrix* saved, rmatrix* target) {
    elimdown_watched(transform, elementary, previous, scratch, saved, target, nullptr);
}

void reference::elimdown_watched(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                                 rmatrix* saved, rmatrix* target, const watcher* watched) {
    rmatrix *T = transform, *E = elementary, *P = previous, *S = scratch, *V = saved, *X = target;
    const int n = X->rows;
    copym(X, V);
    mid(T);
    // Sweep i ends at column n-1-i, and only that last E reaches T. For n = 3 this gives T = E(2)
    // E(1) E(0), so E(0) acts first.
    for (int i = 0; i < n; ++i) {
        copym(V, X);
        for (int j = 0; j <= n - 1 - i; ++j) {
            mid(E);
            for (int k = j + 1; k < n; ++k) {
                const fraction x = fractionat(X, k, j);
                setfraction(E, k, j, {-x.numerator, x.denominator});
            }
            const fraction stored = fractionat(X, j, j);
            fraction p = stored;
            // Every sweep builds the same E(j): the first one shows it.
            const bool shown = watched != nullptr && i == 0;
            if (shown) (*watched)({invstage::pivot, j, stored, nullptr, nullptr, X});
            checkpivot(p);
            // The numerator goes into the denominators of column j, so its sign moves over: pivot
            // -2/3 becomes 2/-3, and a 4 below it gives 12/2, which times -2/3 cancels the 4.
            if (p.numerator < 0) {
                p.numerator = -p.numerator;
                p.denominator = -p.denominator;
            }
            // Starting at the diagonal turns its 1/1 into the pivot's reciprocal.
            for (int k = j; k < n; ++k) scale_entry(entryat(E, k, j), p.denominator, p.numerator);
            // X receives the product, so the right operand must be a copy.
            copym(X, S);
            reference::mulm(E, S, X);
            if (shown) (*watched)({invstage::forward, j, stored, E, S, X});
        }
        copym(T, P);
        reference::mulm(P, E, T);
    }
}

}  // namespace ratmat
