#pragma once
// The size of each demonstration: from the command line, else at random.

#include <shell/program.hpp>

namespace shell {

struct dimensions {
    int rows;
    int columns;
};

// An argument read as atoi reads it (blanks, a sign, digits up to the first
// other character; none give 0), with values beyond int held at its limits.
int argvalue(const char* text);

// The size the command line gives by rule, if it gives one.
bool givensize(const sizerule& rule, int argc, const char* const* argv, dimensions& size);

// The size for one cycle by rule; draws from rndsigned when the command line
// gives none.
dimensions choosesize(const sizerule& rule, int argc, const char* const* argv);

}  // namespace shell
