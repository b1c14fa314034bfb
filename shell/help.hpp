#pragma once
// The help screen.

#include <shell/program.hpp>

namespace shell {

// Prints the help screen of p, then pauses; returns the character read.
int showhelp(const program& p);

}  // namespace shell
