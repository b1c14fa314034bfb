// nulmz: Am0 = m0A = 0, whole-number entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "nulmz",
    .demo = &identities::zero_product,
    .size = &shell::square_1_5,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};
