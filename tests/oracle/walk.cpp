#include "walk.hpp"

#include <cmath>

#include "primes.hpp"

namespace oracle {

pair walk(double n, double d) {
    if (n == d) return {1.0, 1.0};
    const auto& table = prime_table();
    for (std::size_t i = 0; i < table.size();) {
        const auto p = static_cast<double>(table[i]);
        const bool divides = std::fmod(n, p) == 0 && std::fmod(d, p) == 0;
        if (std::fabs(n) < p || std::fabs(d) < p) break;
        if (divides) {
            n /= p;
            d /= p;
        } else {
            ++i;
        }
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0) d = 1;
    return {n, d};
}

}  // namespace oracle
