// flptz: m = transpose(transpose(m)), whole-number entries.

#include <programs/program.hpp>

// Transposing moves entries without arithmetic, so whole numbers stay whole through both steps and
// the integer style is enough.
const shell::program programs::flptz{
    .name = "flptz",
    .demo = &identities::transpose_twice,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flptz, argc, argv); }
#endif
