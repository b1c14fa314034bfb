// rcpprq: invAB = invB invA, fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "rcpprq",
    .demo = &identities::inverse_product,
    .size = &shell::square_2_3,
    .entries = {shell::fixed(9), shell::fixed(4), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};
