// flppz: transpose(AB) = transpose(B) * transpose(A), whole-number entries.

#include <programs/program.hpp>

// Products and sums of whole numbers are whole, so the integer style fits AB, its transpose and
// the difference of the two sides.
const shell::program programs::flppz{
    .name = "flppz",
    .demo = &identities::transpose_product,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flppz, argc, argv); }
#endif
