// nulaz: A + m0 = m0 + A, whole-number entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "nulaz",
    .demo = &identities::zero_sum,
    .size = &shell::rows_columns_1_5,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};
