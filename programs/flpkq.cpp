// flpkq: transpose(kA) = k transpose(A), fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flpkq",
    .demo = &identities::transpose_scalar,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .k = {.numerator = 9, .denominator = 9},
    .display = ratmat::style::fraction,
};
