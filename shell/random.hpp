#pragma once
// The random values of the programs: all come from rndsigned.

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>
#include <shell/program.hpp>

#include <cstdint>

namespace shell {

// Seeds the generator behind rndsigned; a program seeds it once.
void seedrandom(std::uint32_t seed);

// The generator's next value % n, returned as is when odd, negated when even.
int rndsigned(int n);

// Fills m row by row, numerator before denominator, by the rule for order n.
void fillm(const fill& rule, int n, ratmat::rmatrix* m);

// Draws the scalar k as made: not brought to lowest terms.
ratmat::fraction drawk(const scalar& rule);

}  // namespace shell
