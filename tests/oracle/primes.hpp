#pragma once
// The table of the normal form, from a sieve of our own: the primes below
// 10000 in ascending order, then 9973 a second time (1230 entries).

#include <cstdint>
#include <vector>

namespace oracle {

const std::vector<std::int64_t>& prime_table();

}  // namespace oracle
