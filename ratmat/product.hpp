#pragma once
// Matrix product.

#include <ratmat/matrix.hpp>

namespace ratmat {

// c = a b, every entry in normal form; c on storage of its own.
void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c);

}  // namespace ratmat
