#pragma once
// reducef on whole members below 2^53, inline for the kernels that start
// from it.
//
// Preconditions (reducef_small_applies): n and d whole, |n|, |d| < 2^53.
// Why it equals the walk: the walk divides out exactly the common prime
// factors up to 9973, every time they occur (the stop test never ends it
// before one, since such a factor is at most |n| and |d|), and a zero member
// stops it at once. Those factors make the smooth part of gcd(|n|, |d|); the
// quotients are exact. The sign and zero steps are the walk's own.

#include <ratmat/detail/small.hpp>

namespace ratmat::kernel {

inline bool reducef_small_applies(double n, double d) {
    return detail::small_member(n) && detail::small_member(d);
}

inline fraction reducef_small(double n, double d) {
    if (n == d) return {1.0, 1.0};
    if (n != 0 && d != 0) {
        auto an = static_cast<std::uint64_t>(std::fabs(n));
        auto ad = static_cast<std::uint64_t>(std::fabs(d));
        const std::uint64_t g = an == 1 || ad == 1 ? 1 : detail::gcd_euclid(an, ad);
        if (g > 1) {
            const auto s = static_cast<double>(detail::smooth(g));
            n /= s;
            d /= s;
        }
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0) d = 1;
    return {n, d};
}

}  // namespace ratmat::kernel
