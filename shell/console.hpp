#pragma once
// The pauses: one character read from standard input.

#include <shell/program.hpp>

namespace shell {

// Flushes standard output and reads one character (EOF at the end of input).
// Ends the program with status 1, after one line on standard error, when
// standard output could not be written or standard input could not be read.
int pause(const program& p);

// The stop prompt after a demonstration: true when the answer is x or X, or
// when standard input has ended.
bool stopasked(const program& p);

}  // namespace shell
