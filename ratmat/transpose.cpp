/*
 * Copies each fraction to the mirrored position once both dimensions match exactly.
 */
#include <ratmat/transpose.hpp>

#include <ratmat/failure.hpp>

namespace ratmat {

void transpose(const rmatrix* source, rmatrix* dest) {
    // A 2 by 3 source has width 6, so dest needs 3 rows and width 4.
    if (dest->rows * 2 != source->width)
        fail("\n transpose() error - dest matrix rows must = source matrix cols");
    if (source->rows * 2 != dest->width)
        fail("\n transpose() error - source matrix rows must = dest matrix cols");
    for (int i = 0; i < source->rows; ++i)
        for (int c = 0; c < source->width / 2; ++c) setfraction(dest, c, i, fractionat(source, i, c));
}

}  // namespace ratmat
