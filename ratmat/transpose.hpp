#pragma once
// Transpose.

#include <ratmat/matrix.hpp>

namespace ratmat {

// dest = transpose(source), entries as stored; dest on storage of its own.
void transpose(const rmatrix* source, rmatrix* dest);

}  // namespace ratmat
