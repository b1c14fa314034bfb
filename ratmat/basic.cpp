/*
 * These routines work in place on matrices whose rows hold each fraction as two adjacent doubles,
 * numerator first. Hence whole-row loops run to width, and loops over fractions to half of it.
 */
#include <ratmat/basic.hpp>

#include <utility>

#include <ratmat/failure.hpp>

namespace ratmat {

void copym(const rmatrix* source, rmatrix* dest) {
    // A wider dest is accepted, and its extra columns keep their contents.
    if (source->rows != dest->rows || dest->width < source->width)
        fail("\n copym() error - matrices different sizes");
    for (int r = 0; r < source->rows; ++r) {
        const double* from = entryat(source, r, 0);
        double* to = entryat(dest, r, 0);
        for (int j = 0; j < source->width; ++j) to[j] = from[j];
    }
}

void mid(rmatrix* m) {
    if (2 * m->rows != m->width) fail("\n mid() error - matrix must be square");
    for (int r = 0; r < m->rows; ++r) {
        for (int c = 0; c < m->rows; ++c) setfraction(m, r, c, {0.0, 1.0});
        // This must follow the loop over the row, which would otherwise reset the diagonal to 0/1.
        entryat(m, r, r)[0] = 1.0;
    }
}

void zerom(rmatrix* m) {
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->width / 2; ++c) setfraction(m, r, c, {0.0, 1.0});
}

// Equal a and b leave the matrix unchanged.
void swaprows(rmatrix* m, int a, int b) {
    if (a < 0 || a >= m->rows || b < 0 || b >= m->rows) fail("\n swaprows() error - row outside the matrix");
    double* x = entryat(m, a, 0);
    double* y = entryat(m, b, 0);
    for (int j = 0; j < m->width; ++j) std::swap(x[j], y[j]);
}

}  // namespace ratmat
