#pragma once
// A program's whole run: its options, the help screen, then demonstrations
// until the user types X.

#include <shell/program.hpp>

namespace shell {

// The body of every program's main; returns its exit status. The words of
// argv are reordered: the size arguments move to the front, as getopt does.
int run(const program& p, int argc, char** argv);

}  // namespace shell
