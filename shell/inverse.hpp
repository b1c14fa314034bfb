#pragma once
// The inverses of a demonstration: invm through its steps, so that a zero
// pivot can say what it means, and, for --steps, the working of each inverse
// as screens of its own.

#include <ratmat/matrix.hpp>
#include <shell/program.hpp>
#include <shell/screens.hpp>

namespace shell {

// invm of op (an inverse of p's identity) over the demonstration's matrices
// m. At a zero pivot out hears what it means (stopping) before the library's
// stop; with working, out receives every step of the inverse as screens of
// their own, each ended by a pause.
void invert(const program& p, ratmat::rmatrix* m, const operation& op, screens& out, bool working);

// Whether invm of op would meet a zero pivot: a leading block of its source
// with determinant 0. Where it would, says which matrix and whether it is
// singular.
bool stopsatpivot(const program& p, const ratmat::rmatrix* m, const operation& op, const char*& matrix,
                  bool& singular);

}  // namespace shell
