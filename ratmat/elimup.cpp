// elimup: the backward pass.

#include <ratmat/basic.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/shapes.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

// Backward elimination: transform becomes the product of the steps that clear the entries above
// the diagonal, from the last column to the second. Dispatch is as in the forward pass, and the
// reference loop again restarts each sweep from the saved target, so the target keeps only the
// last column's step.
void elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
            rmatrix* target) {
    const fast::pass_matrices pass{transform, elementary, previous, scratch, saved, target};
    const detail::pass_shape shape = detail::check_pass(pass, "elimup");
    if (const auto known = fast::pass_applies(pass, shape, 2)) {
        detail::smooth_memo memo;
        fast::elimup(pass, *known, memo);
        return;
    }
    reference::elimup(transform, elementary, previous, scratch, saved, target);
}

void reference::elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                       rmatrix* saved, rmatrix* target) {
    elimup_watched(transform, elementary, previous, scratch, saved, target, nullptr);
}

void reference::elimup_watched(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                               rmatrix* saved, rmatrix* target, const watcher* watched) {
    rmatrix *T = transform, *E = elementary, *P = previous, *S = scratch, *V = saved, *X = target;
    const int n = X->rows;
    copym(X, V);
    mid(T);
    // Sweep i ends at column i+1: for n = 3, T = F(1) F(2), and F(2) acts first. With n = 1 no
    // sweep runs and T stays the identity.
    for (int i = 0; i <= n - 2; ++i) {
        copym(V, X);
        for (int j = n - 1; j >= i + 1; --j) {
            mid(E);
            for (int k = 0; k < j; ++k) {
                const fraction x = fractionat(X, k, j);
                // No pivot is divided out, so the diagonal must already be 1: 5/2 above it gets
                // -5/2, and the sum is 0.
                setfraction(E, k, j, {-x.numerator, x.denominator});
            }
            copym(X, S);
            reference::mulm(E, S, X);
            // Every sweep builds the same F(j): the first one shows it.
            if (watched != nullptr && i == 0) (*watched)({invstage::backward, j, {0, 1}, E, S, X});
        }
        copym(T, P);
        reference::mulm(P, E, T);
    }
}

}  // namespace ratmat
