// augm and rhalfm: the augmented matrix and its right half.

#include <ratmat/basic.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

using detail::at;

// source must be square and augmented have room for 2n columns. identity is overwritten on the
// way, and its contents on entry do not matter.
void augm(const rmatrix* source, rmatrix* identity, rmatrix* augmented) {
    const int n = source->rows;
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            at(augmented, k, j)[0] = at(source, k, j)[0];
            at(augmented, k, j)[1] = at(source, k, j)[1];
        }
    // mid fails unless identity is square; the left half is already written by then.
    mid(identity);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            // The right half starts at column n: for n = 3, identity columns 0 to 2 go to columns
            // 3 to 5.
            at(augmented, k, n + j)[0] = at(identity, k, j)[0];
            at(augmented, k, n + j)[1] = at(identity, k, j)[1];
        }
}

void rhalfm(const rmatrix* augmented, rmatrix* dest) {
    const int n = augmented->rows;
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            at(dest, k, j)[0] = at(augmented, k, n + j)[0];
            at(dest, k, j)[1] = at(augmented, k, n + j)[1];
        }
}

}  // namespace ratmat
