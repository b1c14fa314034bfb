#pragma once
// Exact inverse by elimination through elementary matrices.

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat {

// augmented = [source | I]; identity becomes I.
void augm(const rmatrix* source, rmatrix* identity, rmatrix* augmented);

// dest = right half of augmented.
void rhalfm(const rmatrix* augmented, rmatrix* dest);

// Stops the program when the pivot's numerator is 0.
void checkpivot(fraction pivot);

// Forward pass: transform becomes L, with L target upper triangular, unit diagonal.
void elimdown(rmatrix* transform, rmatrix* elementary, rmatrix* previous,
              rmatrix* scratch, rmatrix* saved, rmatrix* target);

// Backward pass on a unit upper-triangular target: transform becomes M, M target = I.
void elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous,
            rmatrix* scratch, rmatrix* saved, rmatrix* target);

// result = inverse(source); copy holds source's entries and is left unchanged,
// source is overwritten. Stops the program at a zero pivot.
void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform,
          rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
          rmatrix* augmented, rmatrix* work);

}  // namespace ratmat
