#pragma once
// One demonstration of a program's identity.

#include <shell/program.hpp>
#include <shell/values.hpp>

namespace shell {

// Reserves the identity's matrices for rows x columns (n x n when square),
// draws the random inputs, puts the given values in place of the drawn ones
// and runs the steps of the screens.
void demo(const program& p, int rows, int columns, const given& values);

}  // namespace shell
