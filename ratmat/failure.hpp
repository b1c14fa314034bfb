#pragma once
// The one failure path of the library.

namespace ratmat {

// How a failure path ends, given the failure's message and the line that
// asks for a key ("\n Press a key to continue", or the zero pivot's own).
// By default both are printed, one character is read and the process ends
// with status 1.
using failurestop = void (*)(const char* message, const char* prompt);

// Puts stop in place of the default ending (nullptr: the default again) and
// returns the one it replaces. A replacement runs once: the default is back
// when it runs (it may put itself, or another, in place again). Nothing is
// printed or read for it; the two texts are valid while it runs. It may
//  - return: the process then ends with status 1, by exit;
//  - throw: the exception leaves the failing routine, through the library, to
//    the routine's caller, and the process goes on. The library keeps no state
//    but the stop, so every routine may be called again. The matrices the
//    routine only reads are as they were; those it writes (its result, its
//    work matrices, invm's source) may hold part of its work, as may an
//    operand that is also the result.
failurestop setfailurestop(failurestop stop);

// Prints message and "\n Press a key to continue", reads one character and
// ends the process with status 1, or hands both to the replacing stop.
[[noreturn]] void fail(const char* message);

// The same with a prompt of its own.
[[noreturn]] void fail(const char* message, const char* prompt);

}  // namespace ratmat
