#pragma once
// One demonstration of a program's identity.

#include <shell/program.hpp>

namespace shell {

// Reserves the identity's matrices for rows x columns (n x n when square),
// draws the random inputs and runs the steps of the screens.
void demo(const program& p, int rows, int columns);

}  // namespace shell
