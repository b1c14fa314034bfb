#pragma once
// The eleven identities, each shown by a program with whole-number entries
// and one with fractions.

#include <shell/script.hpp>

namespace identities {

extern const shell::identity inverse_transpose;     // flprcpz, flprcpq
extern const shell::identity inverse_product;       // rcpprz, rcpprq
extern const shell::identity transpose_twice;       // flptz, flptq
extern const shell::identity transpose_sum;         // flpsz, flpsq
extern const shell::identity transpose_difference;  // flpdz, flpdq
extern const shell::identity transpose_scalar;      // flpkz, flpkq
extern const shell::identity transpose_product;     // flppz, flppq
extern const shell::identity zero_sum;              // nulaz, nulaq
extern const shell::identity self_difference;       // nulsz, nulsq
extern const shell::identity zero_minus;            // nulnz, nulnq
extern const shell::identity zero_product;          // nulmz, nulmq

}  // namespace identities
