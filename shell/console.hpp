#pragma once
// The console: the pauses, one character read from standard input, and the
// clear of a screen. The one place for what differs between platforms.

#include <shell/program.hpp>

namespace shell {

// The clear before a screen: where standard output is a terminal taller than
// the 33 newlines of ratmat::clearscreen(), as many newlines as it has rows,
// so that nothing of the screen before stays in view; elsewhere (a pipe, a
// file, a terminal of 33 rows or fewer) ratmat::clearscreen().
void clearconsole();

// 0 once standard output has taken everything printed, else 1 with a message.
int written(const program& p);

// Flushes standard output and reads one character (EOF at the end of input).
// Ends the program with status 1, after one line on standard error, when
// standard output could not be written or standard input could not be read.
int pause(const program& p);

// The stop prompt after a demonstration: true when the answer is x or X, or
// when standard input has ended.
bool stopasked(const program& p);

}  // namespace shell
