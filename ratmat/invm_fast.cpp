// invm at every magnitude: the reference's calls in the reference's order,
// each through its fast routine.
//
// Preconditions (invm_applies): the shape invm checked (the eight
// square matrices n x n and the augmented and work matrices n x 2n, on
// storage of their own), n at least 1, the source and the copy in range
// (whole, finite members and nonzero denominators).
// Why it equals the reference: it makes the same calls in the same order,
// and each fast routine hands back the matrix it stored as settled for the
// next; the augmented matrix holds the source and the identity, in range.
// L X formed from the copy is the left half of L [X | I] wherever the
// copy holds the source's bytes, which the augmented matrix took as they
// stand: mulm forms each entry from one row of L and one column of its right
// operand.

#include <cstring>

#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat::fast {

void invm(const inverse_matrices& all, const inverse_operands& operands) {
    const in_range& source = operands.source;
    const int n = source.rows();
    detail::smooth_memo memo;  // one for all the products and passes
    const std::size_t half = sizeof(double) * 2 * static_cast<std::size_t>(n);
    // [X | I], as augm forms it. (augm makes the transform the identity too,
    // which the forward pass makes it again before it reads it.)
    for (int k = 0; k < n; ++k) {
        std::memcpy(entryat(all.augmented, k, 0), entryat(all.source, k, 0), half);
        for (int j = 0; j < n; ++j) setfraction(all.augmented, k, n + j, {k == j ? 1.0 : 0.0, 1.0});
    }
    const pass_matrices pass{all.transform, all.elementary, all.previous, all.scratch, all.saved, all.source};
    const settled l = elimdown(pass, source, memo);
    // L [X | I] = [L X | L]: each entry of the right half is an entry of L
    // times 1/1, a unit's term as it stands (L is settled), and the terms of
    // the identity's zeros leave it so.
    mulm(l, in_range(all.augmented, n, n), all.work, memo);
    for (int k = 0; k < n; ++k) std::memcpy(entryat(all.work, k, n), entryat(all.transform, k, 0), half);
    const settled work(all.work, n, 2 * n);
    std::optional<settled> upper;
    if (operands.copy) {
        upper = mulm(l, *operands.copy, all.source, memo);
    } else {
        // The copy holds the source's bytes: L X is the left half of the work matrix.
        for (int k = 0; k < n; ++k) std::memcpy(entryat(all.source, k, 0), entryat(all.work, k, 0), half);
        upper = settled(all.source, n, n);
    }
    std::optional<settled> m;
    if (n >= 2) {
        m = elimup(pass, *upper, memo);
    } else {
        reference::elimup(all.transform, all.elementary, all.previous, all.scratch, all.saved, all.source);
        m = settled(all.transform, n, n);  // the identity
    }
    mulm(*m, work, all.augmented, memo);
    for (int k = 0; k < n; ++k) std::memcpy(entryat(all.result, k, 0), entryat(all.augmented, k, n), half);  // rhalfm
}

}  // namespace ratmat::fast
