// invm at every magnitude: the reference's calls in the reference's order,
// each through its fast routine.
//
// Preconditions (invm_fast_applies): the eight square matrices n x n and the
// augmented and work matrices n x 2n, n at least 1, on storage of their own,
// the source and the copy in range (whole, finite members and nonzero
// denominators).
// Why it equals the reference: it makes the same calls in the same order,
// and each fast routine hands back the matrix it stored as settled for the
// next; the augmented matrix holds the source and the identity, in range.
// L X formed from the copy is the left half of L [X | I] wherever the
// copy holds what the augmented matrix took from the source: mulm forms each
// entry from one row of L and one column of its right operand.

#include <cstring>

#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat::kernel {

void invm_fast(const inverse_matrices& all, const in_range& source, const in_range& copy) {
    const int n = source.rows();
    detail::smooth_memo memo;  // one for all the products and passes
    augm(all.source, all.transform, all.augmented);
    const in_range augmented(all.augmented, n, 2 * n);
    const pass_matrices pass{all.transform, all.elementary, all.previous, all.scratch, all.saved, all.source};
    const settled l = elimdown_fast(pass, source, memo);
    const settled work = mulm_fast(l, augmented, all.work, memo);
    const std::size_t half = sizeof(double) * 2 * static_cast<std::size_t>(n);
    bool same = true;
    for (int k = 0; k < n && same; ++k) same = std::memcmp(entryat(copy.matrix(), k, 0), entryat(all.augmented, k, 0), half) == 0;
    std::optional<settled> upper;
    if (same) {
        for (int k = 0; k < n; ++k) std::memcpy(entryat(all.source, k, 0), entryat(all.work, k, 0), half);
        upper = settled(all.source, n, n);
    } else {
        upper = mulm_fast(l, copy, all.source, memo);
    }
    std::optional<settled> m;
    if (n >= 2) {
        m = elimup_fast(pass, *upper, memo);
    } else {
        reference::elimup(all.transform, all.elementary, all.previous, all.scratch, all.saved, all.source);
        m = settled(all.transform, n, n);  // the identity
    }
    mulm_fast(*m, work, all.augmented, memo);
    rhalfm(all.augmented, all.result);
}

}  // namespace ratmat::kernel
