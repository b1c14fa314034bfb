// augm and rhalfm: the augmented matrix and its right half.

#include <ratmat/basic.hpp>
#include <ratmat/failure.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

// Overwrites identity as well as augmented.
void augm(const rmatrix* source, rmatrix* identity, rmatrix* augmented) {
    const int n = source->rows;
    // width counts doubles, two per fraction: for n = 3, augmented needs a width of at least 12.
    // The width of identity is left to mid, which fails unless it is square.
    if (source->width / 2 < n || identity->rows < n || augmented->rows < n || augmented->width / 2 < 2 * n)
        fail("\n augm() error - matrices different sizes");
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) setfraction(augmented, k, j, fractionat(source, k, j));
    mid(identity);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) setfraction(augmented, k, n + j, fractionat(identity, k, j));
}

// For n = 3, columns 3 to 5 go to columns 0 to 2. A larger dest keeps its other entries.
void rhalfm(const rmatrix* augmented, rmatrix* dest) {
    const int n = augmented->rows;
    if (augmented->width / 2 < 2 * n || dest->rows < n || dest->width / 2 < n)
        fail("\n rhalfm() error - matrices different sizes");
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) setfraction(dest, k, j, fractionat(augmented, k, n + j));
}

}  // namespace ratmat
