// nulnz: m0 - A = -A, whole-number entries.

#include <programs/program.hpp>

// Subtraction needs equal shapes, not square ones, so rows and columns may differ.
const shell::program programs::nulnz{
    .name = "nulnz",
    .demo = &identities::zero_minus,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
// Dropped under RATMAT_CATALOG to avoid duplicate mains.
int main(int argc, char** argv) { return shell::run(programs::nulnz, argc, argv); }
#endif
