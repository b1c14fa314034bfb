#pragma once
// One demonstration of a program's identity.

#include <shell/program.hpp>
#include <shell/screens.hpp>
#include <shell/values.hpp>

namespace shell {

// Where a demonstration would stop at a zero pivot: the matrix it inverts.
struct pivotstop {
    bool stops = false;
    const char* matrix = nullptr;  // its name, as the screens write it
    bool singular = false;         // its determinant is 0
};

struct demoflags {
    // The working of every inverse first, in screens of its own, at the
    // screen boundary before the screens that compute it.
    bool steps = false;
    // Where given, an inverse that would meet a zero pivot is not begun:
    // the demonstration ends there and says so here.
    pivotstop* probe = nullptr;
};

// Reserves the identity's matrices for rows x columns (n x n when square),
// draws the random inputs, puts the given values in place of the drawn ones
// and runs the steps of the screens into out.
void demo(const program& p, int rows, int columns, const given& values, screens& out, const demoflags& flags = {});

}  // namespace shell
