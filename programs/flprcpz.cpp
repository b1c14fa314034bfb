// flprcpz: Inverse(Transpose(m)) = Transpose(Inverse(m)), whole-number entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flprcpz",
    .demo = &identities::inverse_transpose,
    .size = &shell::square_2_4,
    .entries = {shell::orders(100, 10, 6), shell::whole, shell::zero_rule::diagonal},
    .display = ratmat::style::fraction,
};
