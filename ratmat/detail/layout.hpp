#pragma once
// Whether matrices share storage.

#include <cstddef>
#include <functional>

#include <ratmat/matrix.hpp>

namespace ratmat::detail {

// The first rows of x and the first rows of y share storage.
inline bool overlaps(const rmatrix* x, int x_rows, const rmatrix* y, int y_rows) {
    const std::less<const double*> before;
    const double* x_end = x->data + static_cast<std::ptrdiff_t>(x_rows) * x->width;
    const double* y_end = y->data + static_cast<std::ptrdiff_t>(y_rows) * y->width;
    return before(x->data, y_end) && before(y->data, x_end);
}

// No two of the count matrices (at most 10, none empty in its first rows)
// share storage in their first rows.
bool apart(const rmatrix* const* all, int count, int rows);

}  // namespace ratmat::detail
