// flpsz: transpose(A + B) = transpose(A) + transpose(B), whole-number entries.

#include <programs/program.hpp>

// demo and size hold addresses, not copies, so a change to either object reaches every program
// that points to it.
const shell::program programs::flpsz{
    .name = "flpsz",
    .demo = &identities::transpose_sum,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flpsz, argc, argv); }
#endif
