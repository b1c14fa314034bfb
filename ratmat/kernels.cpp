// What the fast routines know of their matrices, and where they apply.

#include <cassert>
#include <cmath>
#include <cstring>

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat::kernel {

namespace {

// Width counts doubles, so a matrix of 3 columns has width 6.
bool shaped(const rmatrix* m, int rows, int width) { return m->rows == rows && m->width == width; }

}  // namespace

// Stops at the first entry that fails; with no rows or columns the answer is true. A denominator
// of -0 fails too, since it compares equal to 0.
bool in_range_entries(const rmatrix* m, int rows, int cols) {
    for (int r = 0; r < rows; ++r) {
        const double* x = detail::at(m, r, 0);
        for (int j = 0; j < 2 * cols; j += 2)
            if (!detail::whole(x[j]) || !detail::whole(x[j + 1]) || x[j + 1] == 0) return false;
    }
    return true;
}

// The result describes the entries as they were when scanned; a later write to m can make it
// untrue.
std::optional<in_range> in_range::check(const rmatrix* m, int rows, int cols) {
    if (!in_range_entries(m, rows, cols)) return std::nullopt;
    in_range known(m, rows, cols);
    return known;
}

// An entry passes when reducef hands it back bit for bit. memcmp tells -0 from +0, which == would
// not; the signbit test also rejects a -0 numerator that reducef returned unchanged.
bool settled_entries(const rmatrix* m, int rows, int cols) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double* x = detail::at(m, r, c);
            const fraction f{x[0], x[1]}, g = reducef(f.numerator, f.denominator);
            if (std::memcmp(&f, &g, sizeof f) != 0 || (f.numerator == 0 && std::signbit(f.numerator))) return false;
        }
    return true;
}

// Only the target's entries are scanned; the other five matrices are tested for shape and storage
// alone.
std::optional<in_range> pass_fast_applies(const pass_matrices& pass, int least) {
    rmatrix* const all[6] = {pass.transform, pass.elementary, pass.previous, pass.scratch, pass.saved, pass.target};
    const int n = pass.target->rows;
    if (n < least) return std::nullopt;
    for (const rmatrix* m : all)
        if (!shaped(m, n, 2 * n)) return std::nullopt;
    if (!detail::apart(all, 6, n)) return std::nullopt;
    return in_range::check(pass.target, n, n);
}

std::optional<inverse_operands> invm_fast_applies(const inverse_matrices& all) {
    // Order matters: the loop below takes the first eight as square, leaving the two double-width
    // matrices last. Ten is also the most that apart has room for.
    const rmatrix* const ten[10] = {all.source,   all.copy,     all.result, all.transform, all.elementary,
                                    all.previous, all.scratch,  all.saved,  all.augmented, all.work};
    const int n = all.source->rows;
    // apart reasons about nonempty ranges, so n = 0 is turned away first.
    if (n < 1) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (!shaped(ten[i], n, 2 * n)) return std::nullopt;
    if (!shaped(all.augmented, n, 4 * n) || !shaped(all.work, n, 4 * n)) return std::nullopt;
    if (!detail::apart(ten, 10, n)) return std::nullopt;
    // The entry scans come last, after the cheaper tests of shape and storage.
    auto source = in_range::check(all.source, n, n);
    if (!source) return std::nullopt;
    auto copy = in_range::check(all.copy, n, n);
    if (!copy) return std::nullopt;
    return inverse_operands{*source, *copy};
}

}  // namespace ratmat::kernel
