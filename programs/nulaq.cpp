// nulaq: A + m0 = m0 + A, fraction entries.

#include <programs/program.hpp>

// Sums go entry by entry, so A need not be square.
const shell::program programs::nulaq{
    .name = "nulaq",
    .demo = &identities::zero_sum,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::fixed(9), shell::zero_rule::zero_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
// Left out under RATMAT_CATALOG, where a second main would clash.
int main(int argc, char** argv) { return shell::run(programs::nulaq, argc, argv); }
#endif
