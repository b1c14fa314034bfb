// flppq: transpose(AB) = transpose(B) * transpose(A), fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flppq",
    .demo = &identities::transpose_product,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};
