// flppz: transpose(AB) = transpose(B) * transpose(A), whole-number entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

const shell::program shell::this_program{
    .name = "flppz",
    .demo = &identities::transpose_product,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::whole, shell::zero_rule::none},
    .display = ratmat::style::integer,
};
