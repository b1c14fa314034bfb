// flpkz: transpose(kA) = k transpose(A), whole-number entries.

#include <programs/program.hpp>

// The denominator of k is 0 here, against 9 in flpkq, in step with entries, whose second part is
// shell::whole instead of fixed(10).
const shell::program programs::flpkz{
    .name = "flpkz",
    .demo = &identities::transpose_scalar,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .k = {.numerator = 9, .denominator = 0},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flpkz, argc, argv); }
#endif
