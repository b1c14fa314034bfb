#include <ratmat/fraction.hpp>

#include <cmath>

#include <ratmat/exact.hpp>

namespace ratmat {

namespace {

// The walk over the table in double precision, for members that are not whole
// numbers below 2^53 (where it cannot differ from the integer path, it is not taken).
fraction walk(double n, double d) {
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
    return {n, d};
}

}  // namespace

fraction reducef(double n, double d) {
    if (n == d) return {1.0, 1.0};
    if (detail::small_whole(n) && detail::small_whole(d)) {
        // Whole members: the walk divides out exactly the common factors made
        // of the table's primes, and stops at once on a zero member.
        if (n != 0 && d != 0) {
            auto an = static_cast<std::uint64_t>(std::fabs(n));
            auto ad = static_cast<std::uint64_t>(std::fabs(d));
            std::uint64_t g = an == 1 || ad == 1 ? 1 : detail::gcd_euclid(an, ad);
            if (g > 1) {
                auto s = static_cast<double>(detail::smooth(g));
                n /= s;
                d /= s;
            }
        }
    } else {
        fraction walked = walk(n, d);
        n = walked.numerator;
        d = walked.denominator;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0) d = 1;
    return {n, d};
}

fraction addf(fraction a, fraction b) {
    a = reducef(a.numerator, a.denominator);
    b = reducef(b.numerator, b.denominator);
    if (detail::whole(a.numerator) && detail::whole(a.denominator) && detail::whole(b.numerator) &&
        detail::whole(b.denominator)) {
        detail::product left = detail::times(a.numerator, b.denominator);
        detail::product right = detail::times(b.numerator, a.denominator);
        detail::product den = detail::times(a.denominator, b.denominator);
        return detail::normal(left.value + right.value, den.value, left.neg0 && right.neg0, den.neg0);
    }
    return reducef(a.numerator * b.denominator + b.numerator * a.denominator,
                   a.denominator * b.denominator);
}

}  // namespace ratmat
