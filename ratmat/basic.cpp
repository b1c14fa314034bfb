/*
 * Copies, fills and exchanges matrix rows directly in their storage. Each entry takes two
 * neighbouring doubles, numerator then denominator, and width counts doubles, not entries. All
 * four operations reach their rows through one helper.
 */
#include <ratmat/basic.hpp>

#include <utility>

#include <ratmat/failure.hpp>

namespace ratmat {

namespace {
// Widening r first keeps the offset from being computed in int.
double* row(const rmatrix* m, int r) { return m->data + static_cast<std::ptrdiff_t>(r) * m->width; }
}  // namespace

void copym(const rmatrix* source, rmatrix* dest) {
    // Widths are not compared: dest must be at least as wide as source.
    if (source->rows != dest->rows) fail("\n copym() error - matrices different sizes");
    for (int r = 0; r < source->rows; ++r) {
        const double* from = row(source, r);
        double* to = row(dest, r);
        for (int j = 0; j < source->width; ++j) to[j] = from[j];
    }
}

void mid(rmatrix* m) {
    // n entries take 2n doubles, so a 3x3 matrix has width 6.
    if (2 * m->rows != m->width) fail("\n mid() error - matrix must be square");
    for (int r = 0; r < m->rows; ++r) {
        double* to = row(m, r);
        for (int j = 0; j < m->width; j += 2) {
            to[j] = 0.0;
            to[j + 1] = 1.0;
        }
        // The diagonal numerator of row r is at 2r; its denominator is already 1.
        to[2 * r] = 1.0;
    }
}

void zerom(rmatrix* m) {
    for (int r = 0; r < m->rows; ++r) {
        double* to = row(m, r);
        for (int j = 0; j < m->width; j += 2) {
            to[j] = 0.0;
            to[j + 1] = 1.0;
        }
    }
}

void swaprows(rmatrix* m, int a, int b) {
    double* x = row(m, a);
    double* y = row(m, b);
    // The full width moves, so fractions stay paired and both halves of an augmented matrix move
    // together.
    for (int j = 0; j < m->width; ++j) std::swap(x[j], y[j]);
}

}  // namespace ratmat
