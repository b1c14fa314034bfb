// flpdz: transpose(A - B) = transpose(A) - transpose(B), whole-number entries.

#include <programs/program.hpp>

const shell::program programs::flpdz{
    .name = "flpdz",
    .demo = &identities::transpose_difference,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
// Defining RATMAT_CATALOG drops this main but keeps the object above, so several such files can be
// linked into one binary.
int main(int argc, char** argv) { return shell::run(programs::flpdz, argc, argv); }
#endif
