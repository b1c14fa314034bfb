// nulmz: Am0 = m0A = 0, whole-number entries.

#include <programs/program.hpp>

// Keep the size square, as in nulmq: Am0 and m0A must have the same shape.
const shell::program programs::nulmz{
    .name = "nulmz",
    .demo = &identities::zero_product,
    .size = &shell::square_1_5,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
// RATMAT_CATALOG leaves only the description.
int main(int argc, char** argv) { return shell::run(programs::nulmz, argc, argv); }
#endif
