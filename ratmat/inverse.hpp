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

// The steps of invm, in the order in which it forms them.
enum class invstage {
    augmented,          // matrix: [X | I]
    pivot,              // pivot: that of forward column `column`, as stored, before it is
                        // checked; matrix: the target as far as it got
    forward,            // elementary: E(column); matrix: E(column) times the target before it
    forwardtransform,   // matrix: the forward transform L
    applied,            // matrix: L [X | I] = [U | L]
    upper,              // matrix: U = L X, formed from the copy
    backward,           // elementary: F(column); matrix: F(column) times the target before it
    backwardtransform,  // matrix: the backward transform M, with M U = I
    inverse,            // matrix: M [U | L] = [I | X^-1]; its right half is the result
};

// One step of invm. The matrices are invm's own, valid during the call only.
struct invstep {
    invstage stage;
    int column;                  // pivot, forward, backward: the column, from 0
    fraction pivot;              // pivot, forward: the column's pivot, as stored
    const rmatrix* elementary;   // forward, backward; else nullptr
    const rmatrix* before;       // forward, backward: the target before the step; else nullptr
    const rmatrix* matrix;
};

// Receives each step of invmsteps as it is formed, with the context given to it.
// It may read what it is handed, and must change nothing of invm's matrices.
using invwatch = void (*)(const invstep& step, void* context);

// invm, handing each step to watch as it is formed: the forward pass's pivot
// and elementary matrix of each column once (the first sweep), then each
// backward column's. The result is invm's, bytes for bytes. It runs the plain
// algorithm, every sweep (about n^4 / 2 entry products at order n).
void invmsteps(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform,
               rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
               rmatrix* augmented, rmatrix* work, invwatch watch, void* context);

// The determinant of the square matrix source, exactly, in normal form: work
// (the source's shape, on storage of its own) receives the source's entries,
// which are eliminated there with row exchanges. A value too large for exact
// arithmetic ends through the failure path, naming detm.
fraction detm(const rmatrix* source, rmatrix* work);

}  // namespace ratmat
