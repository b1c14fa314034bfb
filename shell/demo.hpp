#pragma once
// One demonstration of a program's identity.

#include <shell/program.hpp>
#include <shell/screens.hpp>
#include <shell/values.hpp>

namespace shell {

// Reserves the identity's matrices for rows x columns (n x n when square),
// draws the random inputs, puts the given values in place of the drawn ones
// and runs the steps of the screens into out. With steps, the working of
// every inverse comes first, in screens of its own, at the screen boundary
// before the screens that compute it.
void demo(const program& p, int rows, int columns, const given& values, screens& out, bool steps = false);

}  // namespace shell
