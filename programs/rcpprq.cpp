// rcpprq: invAB = invB invA, fraction entries.

#include <programs/program.hpp>

// Only square matrices have the inverses this identity needs, so the size stays square.
const shell::program programs::rcpprq{
    .name = "rcpprq",
    .demo = &identities::inverse_product,
    .size = &shell::square_2_3,
    .entries = {shell::fixed(9), shell::fixed(4), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
// Left out when RATMAT_CATALOG is defined.
int main(int argc, char** argv) { return shell::run(programs::rcpprq, argc, argv); }
#endif
