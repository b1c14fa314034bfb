// flptq: m = transpose(transpose(m)), fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flptq",
    .demo = &identities::transpose_twice,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};
