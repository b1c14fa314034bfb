#include "walk.hpp"

#include <cmath>

#include "primes.hpp"

namespace oracle {

pair walk(double n, double d) {
    if (n == d) return {1.0, 1.0};
    const auto& table = prime_table();
    std::size_t i = 0;
    while (i < table.size()) {
        const auto p = static_cast<double>(table[i]);
        // The denominator is tried only when the numerator's remainder is zero.
        bool divides = std::fmod(n, p) == 0;
        if (divides) divides = std::fmod(d, p) == 0;
        // The stop test, on the current members, whatever the test gave.
        if (std::fabs(n) < p || std::fabs(d) < p) break;
        if (!divides) {
            ++i;
            continue;
        }
        n /= p;  // and the same prime again
        d /= p;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0) d = 1;
    return {n, d};
}

}  // namespace oracle
