// flpkq: transpose(kA) = k transpose(A), fraction entries.

#include <programs/program.hpp>

// The identity multiplies by a scalar, so k needs its own two numbers; left out, it would silently
// fall back to its default.
const shell::program programs::flpkq{
    .name = "flpkq",
    .demo = &identities::transpose_scalar,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .k = {.numerator = 9, .denominator = 9},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flpkq, argc, argv); }
#endif
