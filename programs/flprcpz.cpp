// flprcpz: Inverse(Transpose(m)) = Transpose(Inverse(m)), whole-number entries.

#include <programs/program.hpp>

// Entries are whole but the style is fraction, because inverting leaves the whole numbers: a
// diagonal of 2 and 4 becomes 1/2 and 1/4.
const shell::program programs::flprcpz{
    .name = "flprcpz",
    .demo = &identities::inverse_transpose,
    .size = &shell::square_2_4,
    .entries = {shell::orders(100, 10, 6), shell::whole, shell::zero_rule::diagonal},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flprcpz, argc, argv); }
#endif
