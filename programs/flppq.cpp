// flppq: transpose(AB) = transpose(B) * transpose(A), fraction entries.

#include <programs/program.hpp>

// The qualified name needs an earlier extern declaration, which also gives this const object the
// external linkage that other files need to reach it.
const shell::program programs::flppq{
    .name = "flppq",
    .demo = &identities::transpose_product,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flppq, argc, argv); }
#endif
