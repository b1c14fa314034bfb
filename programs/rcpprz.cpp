// rcpprz: invAB = invB invA, whole-number entries.

#include <programs/program.hpp>

// The display is fraction although the entries are whole, since the inverse of a whole-number
// matrix generally has fractional entries.
const shell::program programs::rcpprz{
    .name = "rcpprz",
    .demo = &identities::inverse_product,
    .size = &shell::square_2_4,
    .entries = {shell::orders(100, 20, 6), shell::whole, shell::zero_rule::diagonal},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::rcpprz, argc, argv); }
#endif
