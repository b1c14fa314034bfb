#include <ratmat/detail/exact.hpp>

#include <cstdint>
#include <cstdio>

#include <ratmat/detail/small.hpp>
#include <ratmat/failure.hpp>

namespace ratmat::detail {

void too_large(const char* routine) {
    char message[96];
    std::snprintf(message, sizeof message, "\n %s() error - value too large for exact arithmetic", routine);
    fail(message);
}

fraction store(exact n, exact d, const char* routine) {
    // Equal members.
    if (n.value == d.value) return {1.0, 1.0};
    // The walk over the table. On whole members it divides out exactly the
    // common primes of the table, which are those of g; a zero member stops it
    // at once.
    if (!n.value.is_zero() && !d.value.is_zero()) {
        wide g = gcd(n.value, d.value);
        if (g.below(UINT64_MAX)) {
            // The same primes, found at once: the part of g made of the table's primes.
            const std::uint64_t s = smooth_part(g.low());
            if (s > 1) {
                n.value.divide(s);
                d.value.divide(s);
            }
        } else {
            for (std::int64_t entry : primes) {
                const auto p = static_cast<std::uint64_t>(entry);
                if (g.below(p * p)) {  // what is left of g is 1 or a single prime
                    const std::uint64_t q = g.low();
                    if (q > 1 && q <= static_cast<std::uint64_t>(primes.back())) {
                        n.value.divide(q);
                        d.value.divide(q);
                    }
                    break;
                }
                while (g.remainder(p) == 0) {
                    g.divide(p);
                    n.value.divide(p);
                    d.value.divide(p);
                }
            }
        }
    }
    // Sign.
    if (d.value.negative()) {
        n = -n;
        d = -d;
    }
    // Zero.
    if (n.value.is_zero()) d = exact::of(1.0);
    // Exactness: a member no double holds takes the rest of the common factor
    // with it, and fails if even that is not enough.
    if (!n.value.held() || !d.value.held()) {
        if (!n.value.is_zero() && !d.value.is_zero()) {
            const wide g = gcd(n.value, d.value);
            n.value.divide(g);
            d.value.divide(g);
        }
        if (!n.value.held() || !d.value.held()) too_large(routine);
    }
    return {n.to_double(), d.to_double()};
}

}  // namespace ratmat::detail
