// nulnq: m0 - A = -A, fraction entries.

#include <programs/program.hpp>

// The qualified name defines an object that must already be declared in programs, which the
// catalog does.
const shell::program programs::nulnq{
    .name = "nulnq",
    .demo = &identities::zero_minus,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::fixed(9), shell::zero_rule::zero_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
// Compiled only without RATMAT_CATALOG.
int main(int argc, char** argv) { return shell::run(programs::nulnq, argc, argv); }
#endif
