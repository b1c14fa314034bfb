// invm: the inverse as one composed operation.

#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/shapes.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

// Inverts the source X by elimination, taking the fast routine where the operands qualify and the
// reference sequence otherwise. The forward pass leaves L in the transform, which multiplies both
// [X | I] and the copy. The backward pass on L X leaves M there instead, and the right half of M L
// [X | I] is the result.
void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
          rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work) {
    const detail::inverse_matrices all{source, copy, result, transform, elementary,
                                       previous, scratch, saved, augmented, work};
    const detail::inverse_shape shape = detail::check_inverse(all, "invm");
    if (const auto known = fast::invm_applies(all, shape))
        fast::invm(all, *known);
    else
        reference::invm(source, copy, result, transform, elementary, previous, scratch, saved, augmented, work);
}

void reference::invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform,
                     rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented,
                     rmatrix* work) {
    augm(source, transform, augmented);
    reference::elimdown(transform, elementary, previous, scratch, saved, source);
    reference::mulm(transform, augmented, work);
    // Overwrites the source with L X for the backward pass, so the copy must hold X and augm must
    // already have run.
    reference::mulm(transform, copy, source);
    reference::elimup(transform, elementary, previous, scratch, saved, source);
    // The augmented matrix can be reused as output because work now carries L [X | I].
    reference::mulm(transform, work, augmented);
    rhalfm(augmented, result);
}

}  // namespace ratmat
