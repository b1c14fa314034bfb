#pragma once
// The eleven identities, each shown by a program with whole-number entries
// and one with fractions: constant tables, visible to whatever checks or sizes
// something by them when it is compiled.

#include <programs/identities/inverse_product.hpp>    // rcpprz, rcpprq
#include <programs/identities/inverse_transpose.hpp>  // flprcpz, flprcpq
#include <programs/identities/self_difference.hpp>    // nulsz, nulsq
#include <programs/identities/transpose_difference.hpp>  // flpdz, flpdq
#include <programs/identities/transpose_product.hpp>  // flppz, flppq
#include <programs/identities/transpose_scalar.hpp>   // flpkz, flpkq
#include <programs/identities/transpose_sum.hpp>      // flpsz, flpsq
#include <programs/identities/transpose_twice.hpp>    // flptz, flptq
#include <programs/identities/zero_minus.hpp>         // nulnz, nulnq
#include <programs/identities/zero_product.hpp>       // nulmz, nulmq
#include <programs/identities/zero_sum.hpp>           // nulaz, nulaq
#include <shell/program.hpp>

namespace identities {

inline constexpr const shell::identity* all[] = {
    &inverse_transpose, &inverse_product, &transpose_twice, &transpose_sum,
    &transpose_difference, &transpose_scalar, &transpose_product, &zero_sum,
    &self_difference, &zero_minus, &zero_product,
};

// Every description fits a demonstration's room at the largest size of every
// size rule.
static_assert([] {
    for (const shell::identity* id : all)
        for (const shell::sizerule* rule : shell::rules)
            if (!shell::fits(*id, rule->high, rule->high)) return false;
    return true;
}());

}  // namespace identities
