/*
 * Forms the numerator of a product or sum first, then hands it to settle with the two denominators
 * still unmultiplied.
 */
#include <ratmat/detail/fast.hpp>

namespace ratmat::detail {

fraction term_beyond_small(fraction l, fraction r, smooth_memo& memo, const char* routine) {
    return settle(exact::product(l.numerator, r.numerator), l.denominator, r.denominator, memo, routine);
}

fraction add_beyond_small(fraction s, fraction t, smooth_memo& memo, const char* routine) {
    // For 1/2 + 1/3, cross receives 1, 3, 1, 2 and settle the denominators 2 and 3.
    return settle(exact::cross(s.numerator, t.denominator, t.numerator, s.denominator, false), s.denominator,
                  t.denominator, memo, routine);
}

}  // namespace ratmat::detail
