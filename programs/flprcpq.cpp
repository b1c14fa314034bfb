// flprcpq: Inverse(Transpose(m)) = Transpose(Inverse(m)), fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flprcpq",
    .demo = &identities::inverse_transpose,
    .size = &shell::square_2_4,
    .entries = {shell::orders(100, 10, 6), shell::orders(98, 8, 4), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};
