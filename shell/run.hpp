#pragma once
// A program's whole run: its options, the help screen, then demonstrations
// until the user types X.

#include <shell/program.hpp>

namespace shell {

class screens;

// The body of every program's main; returns its exit status. The words of
// argv are reordered: the size arguments move to the front, as getopt does.
// Where also is given, the demonstrations on the console are shown there too.
int run(const program& p, int argc, char** argv, screens* also = nullptr);

}  // namespace shell
