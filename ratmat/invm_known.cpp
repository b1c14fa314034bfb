// invm passing on what each step knows of the matrices it hands on.
//
// Preconditions (invm_known_applies): the eight square matrices n x n and the
// augmented and work matrices n x 2n, n at least 1, on storage of their own,
// the source small (whole members below 2^63, nonzero denominators).
// Why it equals the reference: it makes the same calls in the same order. A
// pass or product that its kernel completed leaves small entries in normal
// form, which the next product is told instead of checking (and a pass tells
// whether its transform holds a -q/q, which a unit factor changes); the augmented
// matrix holds the source and the identity, small too. L X formed from the
// copy is the left half of L [X | I] wherever the copy holds what the
// augmented matrix took from the source: mulm forms each entry from one row
// of L and one column of its right operand.

#include <cstring>

#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/detail/small.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat::kernel {

namespace {

using detail::at;

bool shaped(const rmatrix* m, int rows, int width) { return m->rows == rows && m->width == width; }

// mulm, telling the kernel what is known; true where the kernel formed c.
bool product(const rmatrix* a, const rmatrix* b, rmatrix* c, unsigned facts, detail::smooth_memo& memo) {
    if (mulm_small_applies(a, b, c, facts) && mulm_small(a, b, c, facts, memo)) return true;
    reference::mulm(a, b, c);
    return false;
}

}  // namespace

bool invm_known_applies(const rmatrix* const (&all)[10]) {
    const int n = all[0]->rows;
    if (n < 1) return false;
    for (int i = 0; i < 8; ++i)
        if (!shaped(all[i], n, 2 * n)) return false;
    if (!shaped(all[8], n, 4 * n) || !shaped(all[9], n, 4 * n)) return false;
    return detail::apart(all, 10, n) && detail::small_block(all[0], n, n);
}

void invm_known(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
                rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work) {
    const int n = source->rows;
    detail::smooth_memo memo;  // one for all the products and passes
    augm(source, transform, augmented);
    bool l_as_is = false;
    const bool forward = elimdown_in_place(transform, elementary, previous, scratch, saved, source, memo, &l_as_is);
    if (!forward) reference::elimdown(transform, elementary, previous, scratch, saved, source);
    const unsigned by_forward = forward ? (l_as_is ? a_signs_as_is : a_normal) : 0u;
    const bool work_known = product(transform, augmented, work, by_forward | b_small, memo);
    const std::size_t half = sizeof(double) * 2 * static_cast<std::size_t>(n);
    bool same = true;
    for (int k = 0; k < n && same; ++k) same = std::memcmp(at(copy, k, 0), at(augmented, k, 0), half) == 0;
    bool upper_known = work_known;
    if (same)
        for (int k = 0; k < n; ++k) std::memcpy(at(source, k, 0), at(work, k, 0), half);
    else
        upper_known = product(transform, copy, source, by_forward, memo);
    // The source is now a product: in normal form, never a negative zero.
    rmatrix* const pass[6] = {transform, elementary, previous, scratch, saved, source};
    bool m_as_is = false;
    const bool backward = n >= 2 && (upper_known || in_place_applies(pass, 2)) &&
                          elimup_in_place(transform, elementary, previous, scratch, saved, source, true, memo, &m_as_is);
    if (!backward) reference::elimup(transform, elementary, previous, scratch, saved, source);
    const unsigned by_backward = backward ? (m_as_is ? a_signs_as_is : a_normal) : 0u;
    product(transform, work, augmented, by_backward | (work_known ? b_normal : 0u), memo);
    rhalfm(augmented, result);
}

}  // namespace ratmat::kernel
