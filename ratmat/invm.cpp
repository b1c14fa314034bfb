// invm: the inverse as one composed operation.

#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
          rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work) {
    const rmatrix* const all[10] = {source, copy, result, transform, elementary,
                                    previous, scratch, saved, augmented, work};
    if (kernel::invm_known_applies(all))
        kernel::invm_known(source, copy, result, transform, elementary, previous, scratch, saved, augmented, work);
    else
        reference::invm(source, copy, result, transform, elementary, previous, scratch, saved, augmented, work);
}

void reference::invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform,
                     rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented,
                     rmatrix* work) {
    augm(source, transform, augmented);
    reference::elimdown(transform, elementary, previous, scratch, saved, source);
    reference::mulm(transform, augmented, work);
    reference::mulm(transform, copy, source);
    reference::elimup(transform, elementary, previous, scratch, saved, source);
    reference::mulm(transform, work, augmented);
    rhalfm(augmented, result);
}

}  // namespace ratmat
