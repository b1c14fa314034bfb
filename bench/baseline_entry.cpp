// The routines of an earlier commit's library that ratmat_bench times, under
// names of their own: this file is compiled with that library's headers into
// the module the benchmark loads.

#include <ratmat/inverse.hpp>
#include <ratmat/product.hpp>

extern "C" {

void ratmat_baseline_invm(ratmat::rmatrix* source, const ratmat::rmatrix* copy, ratmat::rmatrix* result,
                          ratmat::rmatrix* transform, ratmat::rmatrix* elementary, ratmat::rmatrix* previous,
                          ratmat::rmatrix* scratch, ratmat::rmatrix* saved, ratmat::rmatrix* augmented,
                          ratmat::rmatrix* work) {
    ratmat::invm(source, copy, result, transform, elementary, previous, scratch, saved, augmented, work);
}

void ratmat_baseline_mulm(const ratmat::rmatrix* a, const ratmat::rmatrix* b, ratmat::rmatrix* c) {
    ratmat::mulm(a, b, c);
}

}
