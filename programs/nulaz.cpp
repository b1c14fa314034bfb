// nulaz: A + m0 = m0 + A, whole-number entries.

#include <programs/program.hpp>

// Shares its identity and sizes with nulaq; only entries and display differ.
const shell::program programs::nulaz{
    .name = "nulaz",
    .demo = &identities::zero_sum,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
// Without RATMAT_CATALOG this file builds as a program.
int main(int argc, char** argv) { return shell::run(programs::nulaz, argc, argv); }
#endif
