#pragma once
// reducef on whole, finite members, inline for its callers.
//
// Preconditions (reducef_applies): n and d whole and finite.
// Why it equals the walk: on whole doubles every remainder of the walk is
// exact, and so is every quotient of an exact multiple (the quotient has no
// more significant bits than the dividend). So the walk divides out exactly
// the common prime factors up to 9973, every time they occur (the stop test
// never ends it before one, since such a factor is at most |n| and |d|), and
// a zero member stops it at once. Those factors make the table's part s of
// gcd(|n|, |d|); the sign and zero steps are the walk's own. Below 2^64 the
// gcd is taken in 64 bits. At any size a member is m 2^k with m below 2^53,
// so the gcd is gcd(m, m') 2^min(k, k'); s is held by a double, and so is
// each quotient, which is then exact. Measured: members of 2^53 and more met
// in 7 x 7 inverses made the walk cost 60 times FLINT's inverse.

#include <cmath>

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/whole.hpp>

namespace ratmat::fast {

inline bool reducef_applies(double n, double d) { return detail::whole(n) && detail::whole(d); }

// The table's part of gcd(|n|, |d|) for nonzero members of which one is 2^64
// or more.
inline double table_part_beyond_64(double n, double d) {
    detail::significand x = detail::split(n), y = detail::split(d);
    const int zx = std::countr_zero(x.m), zy = std::countr_zero(y.m);
    const int twos = x.shift + zx < y.shift + zy ? x.shift + zx : y.shift + zy;
    return std::ldexp(static_cast<double>(detail::smooth(detail::gcd_euclid(x.m >> zx, y.m >> zy))), twos);
}

inline fraction reducef(double n, double d) {
    if (n == d) return {1.0, 1.0};
    if (n != 0 && d != 0) {
        double s;
        if (std::fabs(n) < detail::unsigned_end && std::fabs(d) < detail::unsigned_end) {
            const auto an = static_cast<std::uint64_t>(std::fabs(n));
            const auto ad = static_cast<std::uint64_t>(std::fabs(d));
            s = an == 1 || ad == 1 ? 1 : static_cast<double>(detail::smooth(detail::gcd_euclid(an, ad)));
        } else {
            s = table_part_beyond_64(n, d);
        }
        n /= s;
        d /= s;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0) d = 1;
    return {n, d};
}

}  // namespace ratmat::fast
