// reducef: the normal form of a fraction.

#include <cmath>

#include <ratmat/detail/reducef_fast.hpp>
#include <ratmat/detail/reference.hpp>

namespace ratmat {

fraction reducef(double n, double d) {
    if (fast::reducef_applies(n, d)) return fast::reducef(n, d);
    return reference::reducef(n, d);
}

// The walk in double precision. On whole members every remainder and every
// quotient of an exact multiple is exact, at any magnitude.
fraction reference::reducef(double n, double d) {
    // 1. Equal members.
    if (n == d) return {1.0, 1.0};
    // 2. Trial division.
    for (std::size_t i = 0; i < primes.size();) {
        const auto p = static_cast<double>(primes[i]);
        const bool divides = std::fmod(n, p) == 0 && std::fmod(d, p) == 0;
        if (std::fabs(n) < p || std::fabs(d) < p) break;
        if (divides) {
            n /= p;
            d /= p;
        } else {
            ++i;
        }
    }
    // 3. Sign.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // 4. Zero.
    if (n == 0) d = 1;
    return {n, d};
}

}  // namespace ratmat
