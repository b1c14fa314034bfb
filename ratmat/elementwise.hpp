#pragma once
// Elementwise sum, difference and scalar multiple.

#include <ratmat/matrix.hpp>

namespace ratmat {

// c = a + b, every entry in normal form; all three of one shape.
void addm(const rmatrix* a, const rmatrix* b, rmatrix* c);

// c = a - b, every entry in normal form; all three of one shape.
void subm(const rmatrix* a, const rmatrix* b, rmatrix* c);

// b = (kn/kd) a, every entry in normal form.
void smulm(double kn, double kd, const rmatrix* a, rmatrix* b);

}  // namespace ratmat
