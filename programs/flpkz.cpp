// flpkz: transpose(kA) = k transpose(A), whole-number entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flpkz",
    .demo = &identities::transpose_scalar,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .k = {.numerator = 9, .denominator = 0},
    .display = ratmat::style::integer,
};
