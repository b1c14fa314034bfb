// rcpprz: invAB = invB invA, whole-number entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "rcpprz",
    .demo = &identities::inverse_product,
    .size = &shell::square_2_4,
    .entries = {shell::orders(100, 20, 6), shell::whole, shell::zero_rule::diagonal},
    .display = ratmat::style::fraction,
};
