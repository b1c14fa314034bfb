#pragma once
// reducef on whole members below 2^64, inline for the kernels that start
// from it (they pass members below 2^63).
//
// Preconditions (reducef_small_applies): n and d whole, |n|, |d| < 2^64.
// Why it equals the walk: on whole doubles every remainder of the walk is
// exact, and so is every quotient of an exact multiple (the quotient has no
// more significant bits than the dividend). So the walk divides out exactly
// the common prime factors up to 9973, every time they occur (the stop test
// never ends it before one, since such a factor is at most |n| and |d|), and
// a zero member stops it at once. Those factors make the smooth part of
// gcd(|n|, |d|), a whole number below 2^64 here; the quotients are exact.
// The sign and zero steps are the walk's own. Measured: members of 2^53 and
// more met in 7 x 7 inverses made the walk cost 60 times FLINT's inverse.

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/small.hpp>

namespace ratmat::kernel {

inline bool reducef_small_applies(double n, double d) {
    return detail::whole(n) && detail::whole(d) && std::fabs(n) < 0x1p64 && std::fabs(d) < 0x1p64;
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
