// flprcpq: Inverse(Transpose(m)) = Transpose(Inverse(m)), fraction entries.

#include <programs/program.hpp>

// Unlike in flppq or flptq, the two parts of entries differ: each number in the second orders call
// is 2 below its counterpart.
const shell::program programs::flprcpq{
    .name = "flprcpq",
    .demo = &identities::inverse_transpose,
    .size = &shell::square_2_4,
    .entries = {shell::orders(100, 10, 6), shell::orders(98, 8, 4), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};

#ifndef RATMAT_CATALOG
int main(int argc, char** argv) { return shell::run(programs::flprcpq, argc, argv); }
#endif
