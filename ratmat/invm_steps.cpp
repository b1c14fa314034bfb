// invmsteps: invm by the reference's calls in the reference's order, each step
// handed to the watch as it is formed.

#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/shapes.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

// Runs the inverse through the reference calls alone, handing each matrix to the watch once it is
// formed. The two elimination passes also receive the watcher. Storage is reused between steps, so
// what a stage shows lasts only until a later step overwrites it.
void invmsteps(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
               rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work,
               invwatch watch, void* context) {
    detail::check_inverse({source, copy, result, transform, elementary, previous, scratch, saved, augmented, work},
                          "invmsteps");
    const reference::watcher watched{watch, context};
    // Hands over the matrix itself, not a copy: the augmented one is seen first as [X | I] and
    // again at the end as the final product.
    const auto hand = [&](invstage stage, const rmatrix* m) { watched({stage, 0, {0, 1}, nullptr, nullptr, m}); };
    augm(source, transform, augmented);
    hand(invstage::augmented, augmented);
    reference::elimdown_watched(transform, elementary, previous, scratch, saved, source, &watched);
    hand(invstage::forwardtransform, transform);
    reference::mulm(transform, augmented, work);
    hand(invstage::applied, work);
    reference::mulm(transform, copy, source);
    hand(invstage::upper, source);
    reference::elimup_watched(transform, elementary, previous, scratch, saved, source, &watched);
    hand(invstage::backwardtransform, transform);
    reference::mulm(transform, work, augmented);
    hand(invstage::inverse, augmented);
    // Runs after the last hand-over, so at the inverse stage the watch finds the inverse in the
    // right half of the augmented matrix, not yet in result.
    rhalfm(augmented, result);
}

}  // namespace ratmat
