// flpdq: transpose(A - B) = transpose(A) - transpose(B), fraction entries.

#include <programs/identities/identities.hpp>
#include <shell/program.hpp>

// The initializers must keep the member order of shell::program; a member not named, k here, gets
// its default value.
const shell::program shell::this_program{
    .name = "flpdq",
    .demo = &identities::transpose_difference,
    .size = &shell::square_2_4,
    .entries = {shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one},
    .display = ratmat::style::fraction,
};
