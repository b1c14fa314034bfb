// nulsz: A - A = 0, whole-number entries.

#include <programs/program.hpp>

// A is the only operand, so any shape of A fits the subtraction.
const shell::program programs::nulsz{
    .name = "nulsz",
    .demo = &identities::self_difference,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
// With RATMAT_CATALOG defined, only the description remains.
int main(int argc, char** argv) { return shell::run(programs::nulsz, argc, argv); }
#endif
