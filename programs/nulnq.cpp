// nulnq: m0 - A = -A, fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "nulnq",
    .demo = &identities::zero_minus,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::fixed(9), shell::zero_rule::zero_over_one},
    .display = ratmat::style::fraction,
};
