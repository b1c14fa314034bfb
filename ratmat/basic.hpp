#pragma once
// Copy, identity, zero matrix and row exchange.

#include <ratmat/matrix.hpp>

namespace ratmat {

// Copies the entries of source into dest as stored; the row counts must agree.
void copym(const rmatrix* source, rmatrix* dest);

// Sets m to the identity; m must be square.
void mid(rmatrix* m);

// Sets every entry of m to 0/1.
void zerom(rmatrix* m);

// Exchanges rows a and b of m.
void swaprows(rmatrix* m, int a, int b);

}  // namespace ratmat
