#pragma once
// Where an entry of a matrix lives, and whether two matrices share storage.

#include <cstddef>

#include <ratmat/matrix.hpp>

namespace ratmat::detail {

// Entry (r, c) of m: its numerator, then its denominator.
inline double* at(const rmatrix* m, int r, int c) {
    return m->data + static_cast<std::ptrdiff_t>(r) * m->width + 2 * c;
}

// The first rows of x and the first rows of y share storage.
bool overlaps(const rmatrix* x, int x_rows, const rmatrix* y, int y_rows);

}  // namespace ratmat::detail
