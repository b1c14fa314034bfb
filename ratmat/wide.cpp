/*
 * Signed integers of bounded size for exact products and sums of whole doubles, kept as a sign and
 * 64-bit limbs, lowest first. Doubles enter as a significand and a shift, are combined without
 * rounding, are reduced by shifts and exact division, and leave through to_double once held says a
 * double can carry them. The top limb in use is nonzero and zero is size 0 without a sign;
 * comparison and bit counts rely on this, so operations that can clear top limbs end in trim.
 */
#include <ratmat/detail/wide.hpp>

#include <cassert>
#include <cmath>

namespace ratmat::detail {

namespace {

// x - y - borrow in one limb; borrow becomes that of this limb.
std::uint64_t subtract_limb(std::uint64_t x, std::uint64_t y, std::uint64_t& borrow) {
    const std::uint64_t r = x - y - borrow;
    // On equal limbs an incoming borrow still wraps: 5 - 5 - 1 gives all ones and borrows again.
    // With x above y it is absorbed.
    borrow = x < y || (x == y && borrow != 0) ? 1 : 0;
    return r;
}

}  // namespace

wide wide::shifted(u128 m, int shift, bool negative) {
    wide w;
    if (m == 0) return w;
    // Limbs needed, rounded up: m = 5 with shift 62 takes 62 + 3 bits, so 2 limbs, the low one
    // holding bit 62 and the high one holding 1.
    w.size_ = (shift + bit_width128(m) + 63) / 64;
    assert(w.size_ <= capacity);
    const int at = shift / 64, rest = shift % 64;
    for (int i = 0; i < at; ++i) w.limb_[i] = 0;
    const auto low = static_cast<std::uint64_t>(m), high = static_cast<std::uint64_t>(m >> 64);
    // Whole-limb shifts are handled apart because shifting a 64-bit value by 64 is undefined.
    const std::uint64_t parts[3] = {low << rest, rest == 0 ? high : (low >> (64 - rest)) | (high << rest),
                                    rest == 0 ? 0 : high >> (64 - rest)};
    for (int k = 0; k < 3 && at + k < w.size_; ++k) w.limb_[at + k] = parts[k];
    w.negative_ = negative;
    return w;
}

wide wide::member(double whole) {
    if (whole == 0) return wide{};
    const significand s = split(whole);
    return shifted(s.m, s.shift, whole < 0);
}

wide wide::of(i128 value) { return shifted(magnitude(value), 0, value < 0); }

wide wide::product(double a, double b) {
    if (a == 0 || b == 0) return wide{};
    const significand x = split(a), y = split(b);
    // The significands multiply in 128 bits and the shifts add, so nothing is rounded.
    return shifted(u128{x.m} * y.m, x.shift + y.shift, (a < 0) != (b < 0));
}

wide wide::cross(double a, double b, double c, double d, bool subtract) {
    const wide left = product(a, b);
    wide right = product(c, d);
    if (subtract) right.negate();
    if (left.negative_ == right.negative_) {
        wide r = add_magnitudes(left, right);
        r.negative_ = r.size_ != 0 && left.negative_;
        return r;
    }
    // With opposite signs the smaller magnitude is taken from the larger, whose sign the result
    // keeps; subtract_magnitudes must never end on a borrow.
    const int order = compare_magnitude(left, right);
    if (order == 0) return wide{};
    wide r = order > 0 ? subtract_magnitudes(left, right) : subtract_magnitudes(right, left);
    r.negative_ = order > 0 ? left.negative_ : right.negative_;
    return r;
}

void wide::trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    if (size_ == 0) negative_ = false;
}

bool operator==(const wide& a, const wide& b) {
    return a.negative_ == b.negative_ && wide::compare_magnitude(a, b) == 0;
}

int wide::compare_magnitude(const wide& a, const wide& b) {
    // A longer number is larger only because its top limb is nonzero.
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i)
        if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    return 0;
}

wide wide::add_magnitudes(const wide& a, const wide& b) {
    wide r;
    const int n = a.size_ > b.size_ ? a.size_ : b.size_;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const u128 s = u128{i < a.size_ ? a.limb_[i] : 0} + (i < b.size_ ? b.limb_[i] : 0) + carry;
        r.limb_[i] = static_cast<std::uint64_t>(s);
        carry = static_cast<std::uint64_t>(s >> 64);
    }
    r.size_ = n;
    if (carry != 0) {
        assert(n < capacity);
        r.limb_[r.size_++] = carry;
    }
    return r;
}

// Needs a >= b in magnitude: a borrow out of the last limb would be dropped.
wide wide::subtract_magnitudes(const wide& a, const wide& b) {
    wide r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < a.size_; ++i) {
        r.limb_[i] = subtract_limb(a.limb_[i], i < b.size_ ? b.limb_[i] : 0, borrow);
    }
    r.size_ = a.size_;
    r.trim();
    return r;
}

int wide::bits() const { return size_ == 0 ? 0 : 64 * size_ - std::countl_zero(limb_[size_ - 1]); }

int wide::trailing_zeros() const {
    // The scan has no bound, so the value must be nonzero.
    int k = 0;
    while (limb_[k] == 0) ++k;
    return 64 * k + std::countr_zero(limb_[k]);
}

u128 wide::magnitude128() const {
    assert(fits128());
    const u128 low = size_ > 0 ? limb_[0] : 0;
    return size_ > 1 ? low | u128{limb_[1]} << 64 : low;
}

void wide::shift_right(int count) {
    const int limbs = count / 64, rest = count % 64;
    // Going upward in place is sound because each step reads limbs at or above the one it writes.
    // Bits shifted out at the bottom are lost.
    for (int i = 0; i + limbs < size_; ++i) {
        const std::uint64_t low = limb_[i + limbs];
        const std::uint64_t high = i + limbs + 1 < size_ ? limb_[i + limbs + 1] : 0;
        limb_[i] = rest == 0 ? low : (low >> rest) | (high << (64 - rest));
    }
    size_ = size_ > limbs ? size_ - limbs : 0;
    trim();
}

u128 wide::remainder(u128 m) const {
    assert(m != 0 && bit_width128(m) < 128);
    if (fits64(m)) {
        const auto narrow = static_cast<std::uint64_t>(m);
        std::uint64_t r = 0;
        // Long division by limbs: r stays below narrow, so r and the next limb together fit in 128
        // bits.
        for (int i = size_ - 1; i >= 0; --i) r = static_cast<std::uint64_t>(((u128{r} << 64) | limb_[i]) % narrow);
        return r;
    }
    // r < m, so r shifted left by the bits m leaves free (64 at most) stays
    // below 2^128: take that many bits at a time, from the top.
    const int step = 128 - bit_width128(m);
    u128 r = 0;
    for (int at = bits(); at > 0;) {
        const int count = at < step ? at : step;
        at -= count;
        const int i = at / 64, offset = at % 64;
        std::uint64_t chunk = limb_[i] >> offset;
        // The chunk may straddle two limbs; its upper bits then come from the next one.
        if (offset != 0 && i + 1 < size_) chunk |= limb_[i + 1] << (64 - offset);
        // Bits above the chunk were already taken in by earlier rounds and must not count twice.
        if (count < 64) chunk &= (std::uint64_t{1} << count) - 1;
        r = ((r << count) | chunk) % m;
    }
    return r;
}

// Exact division from the lowest limb up: each limb of the quotient is the
// dividend's lowest remaining limb times the inverse of m modulo 2^64, and
// subtracting that multiple of m clears it.
void wide::divide_exact(u128 m) {
    // Only an odd m has an inverse modulo 2^64. The value must also be a multiple of m, or the
    // limbs written are not its quotient.
    assert((m & 1) != 0 && bit_width128(m) < 128);
    if (m == 1) return;
    const auto m0 = static_cast<std::uint64_t>(m), m1 = static_cast<std::uint64_t>(m >> 64);
    std::uint64_t inverse = m0;  // correct to 3 bits; each step doubles that
    for (int step = 0; step < 5; ++step) inverse *= 2 - m0 * inverse;
    for (int i = 0; i < size_; ++i) {
        // For 2^64 + 2 over 3 the limbs are 2 and 1. Here q is (2^64 + 2) / 3, and q times 3 has
        // limbs 2 and 1 as well, so the upper limb becomes 0 and trim leaves one limb.
        const std::uint64_t q = limb_[i] * inverse;
        const u128 p0 = u128{q} * m0, p1 = u128{q} * m1;
        // q m = p0 + p1 2^64 = t0 + t1 2^64 + t2 2^128; t0 is limb_[i] itself.
        const u128 middle = (p0 >> 64) + static_cast<std::uint64_t>(p1);
        const std::uint64_t t[2] = {static_cast<std::uint64_t>(middle),
                                    static_cast<std::uint64_t>(p1 >> 64) + static_cast<std::uint64_t>(middle >> 64)};
        std::uint64_t borrow = 0;
        // The product reaches two limbs past i; beyond those, only a pending borrow keeps the loop
        // going.
        for (int j = i + 1; j < size_ && (j < i + 3 || borrow != 0); ++j) {
            limb_[j] = subtract_limb(limb_[j], j < i + 3 ? t[j - i - 1] : 0, borrow);
        }
        limb_[i] = q;
    }
    const bool sign = negative_;
    trim();
    negative_ = size_ != 0 && sign;
}

bool wide::held() const {
    if (size_ == 0) return true;
    const int b = bits();
    // What counts is the span from the highest to the lowest set bit, not the length alone: 12 is
    // 4 bits long with 2 trailing zeros, so it needs 2 significand bits.
    return b <= member_bits && b - trailing_zeros() <= significand_bits;
}

double wide::to_double() const {
    assert(held());
    if (size_ == 0) return 0.0;
    const int b = bits();
    double x;
    if (b <= 64) {
        x = static_cast<double>(limb_[0]);
    } else {
        // The top 64 bits; those below them are zero, since the value is held.
        const int low = b - 64, i = low / 64, offset = low % 64;
        // For a 100-bit value low is 36: the top 64 bits are limb 0 shifted right by 36 joined
        // with limb 1 shifted left by 28, and ldexp then restores the factor 2^36.
        const std::uint64_t top = offset == 0 ? limb_[i] : (limb_[i] >> offset) | (limb_[i + 1] << (64 - offset));
        x = std::ldexp(static_cast<double>(top), low);
    }
    return negative_ ? -x : x;
}

}  // namespace ratmat::detail
