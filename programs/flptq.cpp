// flptq: m = transpose(transpose(m)), fraction entries.

#include <programs/program.hpp>

// The style has to follow entries: fractions need style::fraction, while flptz pairs shell::whole
// with the integer style for the same identity.
const shell::program programs::flptq{
    .name = "flptq",
    .demo = &identities::transpose_twice,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flptq, argc, argv); }
#endif
