/*
 * Checks that the two shapes mirror each other, then copies each numerator and denominator pair
 * from row i, column c to row c, column i. Widths count doubles: a source of 2 rows and width 6
 * needs a dest of 3 rows and width 4.
 */
#include <ratmat/transpose.hpp>

#include <cstddef>

#include <ratmat/failure.hpp>

namespace ratmat {

void transpose(const rmatrix* source, rmatrix* dest) {
    if (dest->rows * 2 != source->width)
        fail("\n transpose() error - dest matrix rows must = source matrix cols");
    if (source->rows * 2 != dest->width)
        fail("\n transpose() error - source matrix rows must = dest matrix cols");
    for (int i = 0; i < source->rows; ++i) {
        const double* from = source->data + static_cast<std::ptrdiff_t>(i) * source->width;
        for (int c = 0; c < source->width / 2; ++c) {
            double* to = dest->data + static_cast<std::ptrdiff_t>(c) * dest->width + 2 * i;
            to[0] = from[2 * c];
            to[1] = from[2 * c + 1];
        }
    }
}

}  // namespace ratmat
