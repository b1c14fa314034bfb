/*
 * Brings a numerator over the product of two denominators to a stored fraction, in the narrowest
 * arithmetic that holds it. Where both members fit 128 bits they go on as a pair_128, else as a
 * pair_wide, and each pair supplies the division by a common factor.
 */
#include <ratmat/detail/settle.hpp>

#include <cassert>
#include <cstdio>

#include <ratmat/failure.hpp>

namespace ratmat::detail {

void too_large(const char* routine) {
    char message[96];
    std::snprintf(message, sizeof message, "\n %s() error - value too large for exact arithmetic", routine);
    fail(message);
}

void pair_128::divide(u128 g) {
    if (g == 1) return;
    if (fits_int64(n) && fits_int64(d) && fits64(g)) {
        const auto g64 = static_cast<std::int64_t>(g);
        n = static_cast<std::int64_t>(n) / g64;
        d = static_cast<std::int64_t>(d) / g64;
        return;
    }
    // The divisor is made signed first: against an unsigned g, a negative n would be converted to
    // a huge positive number.
    const auto gi = static_cast<i128>(g);
    n /= gi;
    d /= gi;
}

fraction pair_128::to_fraction() const {
    // An integer zero has no sign, so the flag restores a negative zero denominator.
    return {to_double(n), d == 0 && denominator_zero_negative ? -0.0 : to_double(d)};
}

// Both members must be nonzero, since trailing_zeros looks for a set bit. Powers of 2 are split
// off, leaving odd parts for the gcd: 24 and 36 have 3 and 2 trailing zeros and odd parts 3 and 9,
// giving odd 3 and twos 2, a factor of 12.
pair_wide::factor pair_wide::common_factor() const {
    const int zn = n.trailing_zeros(), zd = d.trailing_zeros();
    wide odd_n = n, odd_d = d;
    odd_n.shift_right(zn);
    odd_d.shift_right(zd);
    assert(odd_d.bits() <= 2 * significand_bits);
    const u128 m = odd_d.magnitude128();
    const u128 r = odd_n.fits128() ? odd_n.magnitude128() % m : odd_n.remainder(m);
    return {gcd128(r, m), zn < zd ? zn : zd};
}

void pair_wide::divide(factor g) {
    n.shift_right(g.twos);
    d.shift_right(g.twos);
    n.divide_exact(g.odd);
    d.divide_exact(g.odd);
}

fraction settle(const exact& numerator, double d1, double d2, smooth_memo& memo, const char* routine) {
    const exact denominator = exact::product(d1, d2);
    if (numerator.in_128() && denominator.in_128())
        return settle(pair_128{numerator.value_128(), denominator.value_128(), numerator.zero_negative(),
                               denominator.zero_negative()},
                      memo, routine);
    return settle(pair_wide{numerator.value_wide(), denominator.value_wide(), numerator.zero_negative(),
                            denominator.zero_negative()},
                  memo, routine);
}

fraction settle(const exact& numerator, double d1, double d2, const char* routine) {
    smooth_memo memo;
    return settle(numerator, d1, d2, memo, routine);
}

}  // namespace ratmat::detail
