/*
 * Sieves the primes once, on the first call; later calls get the same vector by reference.
 */
#include "primes.hpp"

namespace oracle {

const std::vector<std::int64_t>& prime_table() {
    static const std::vector<std::int64_t> table = [] {
        std::vector<bool> composite(10000, false);
        std::vector<std::int64_t> t;
        for (std::int64_t i = 2; i < 10000; ++i) {
            if (composite[static_cast<std::size_t>(i)]) continue;
            t.push_back(i);
            // i * i is enough: smaller proper multiples have a prime factor below i.
            for (std::int64_t j = i * i; j < 10000; j += i) composite[static_cast<std::size_t>(j)] = true;
        }
        t.push_back(t.back());
        return t;
    }();
    return table;
}

}  // namespace oracle
