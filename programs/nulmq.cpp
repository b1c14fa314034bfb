// nulmq: Am0 = m0A = 0, fraction entries.

#include <programs/program.hpp>

// The sizes are square because the identity subtracts m0A from Am0, which needs equal shapes.
const shell::program programs::nulmq{
    .name = "nulmq",
    .demo = &identities::zero_product,
    .size = &shell::square_1_5,
    .entries = {shell::fixed(10), shell::fixed(9), shell::zero_rule::zero_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
// Omitted when RATMAT_CATALOG is defined.
int main(int argc, char** argv) { return shell::run(programs::nulmq, argc, argv); }
#endif
