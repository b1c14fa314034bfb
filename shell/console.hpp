#pragma once
// The pauses: one character read from standard input.

namespace shell {

// Flushes standard output and reads one character (EOF at the end of input).
// Ends the program with status 1 when standard output could not be written.
int pause();

// The stop prompt after a demonstration: true when the answer is x or X, or
// when standard input has ended.
bool stopasked();

}  // namespace shell
