// What the fast routines know of their matrices, and where they apply.

#include <cassert>
#include <cmath>
#include <cstring>

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat::fast {

// Every member looked at.
bool in_range_entries(const rmatrix* m, int rows, int cols) {
    // Starting at 1 lets an empty range pass. Each entry can only clear the flag, and there is no
    // early return: 3/0 has whole members, yet its zero denominator gives 1 & 1 & 0 = 0.
    unsigned in = 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const fraction f = fractionat(m, r, c);
            const unsigned numerator = detail::whole(f.numerator), denominator = detail::whole(f.denominator);
            in &= numerator & denominator & unsigned{f.denominator != 0};
        }
    return in != 0;
}

// The answer holds for the entries as they stand at the call; a later write to m needs a new
// check.
std::optional<in_range> in_range::check(const rmatrix* m, int rows, int cols) {
    if (!in_range_entries(m, rows, cols)) return std::nullopt;
    in_range known(m, rows, cols);
    return known;
}

// True when reducef would give back each entry unchanged: 1/2 passes, while 2/4 and 0/5 fail, as
// they become 1/2 and 0/1.
bool settled_entries(const rmatrix* m, int rows, int cols) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const fraction f = fractionat(m, r, c), g = ratmat::reducef(f.numerator, f.denominator);
            // reducef keeps a zero's sign, so -0/1 comes back bit for bit the same and needs the
            // signbit test to be turned down.
            if (std::memcmp(&f, &g, sizeof f) != 0 || (f.numerator == 0 && std::signbit(f.numerator))) return false;
        }
    return true;
}

std::optional<in_range> pass_applies(const pass_matrices& pass, const detail::pass_shape& shape, int least) {
    rmatrix* const all[6] = {pass.transform, pass.elementary, pass.previous, pass.scratch, pass.saved, pass.target};
    const int n = shape.n();
    // The cheap tests come first; the scan of n * n entries runs only once order and storage fit.
    if (n < least) return std::nullopt;
    if (!detail::apart(all, 6, n)) return std::nullopt;
    // Only the target's entries are examined, so the result says nothing of the other five
    // matrices' values.
    return in_range::check(pass.target, n, n);
}

std::optional<inverse_operands> invm_applies(const inverse_matrices& all, const detail::inverse_shape& shape) {
    const int n = shape.n();
    if (n < 1) return std::nullopt;
    auto source = in_range::check(all.source, n, n);
    if (!source) return std::nullopt;
    // Both n x n: their rows lie one after another.
    const std::size_t bytes = sizeof(double) * 2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    // Equal bytes mean the source's check covers the copy too, and the empty second member tells
    // the caller so. A copy differing only in a zero's sign is scanned itself.
    if (std::memcmp(all.copy->data, all.source->data, bytes) == 0) return inverse_operands{*source, std::nullopt};
    auto copy = in_range::check(all.copy, n, n);
    if (!copy) return std::nullopt;
    return inverse_operands{*source, copy};
}

}  // namespace ratmat::fast
