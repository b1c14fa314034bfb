#pragma once
// The one failure path of the library.

namespace ratmat {

// Prints message and "\n Press a key to continue", reads one character and
// ends the process with status 1.
[[noreturn]] void fail(const char* message);

}  // namespace ratmat
