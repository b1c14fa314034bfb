#pragma once
// Exact rational matrices (GMP) for the checks that need values only: the
// determinant, the leading blocks that make elimination meet a zero pivot,
// products and the identity.

#include <gmpxx.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "exact.hpp"

namespace oracle {

using Q = std::vector<std::vector<mpq_class>>;

mpq_class rational(const Frac& f);  // f's value; f.d nonzero
Q rationals(const Mat& m);

// The determinant of the leading k x k block, by elimination with row
// exchanges.
mpq_class determinant(Q a, std::size_t k);

// The order of the first singular leading block, if there is one: elimination
// without row exchanges meets its zero pivot in that column.
std::optional<std::size_t> first_singular_block(const Q& x);

Q product(const Q& a, const Q& b);
bool is_identity(const Q& a);

}  // namespace oracle
