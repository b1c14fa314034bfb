#include <ratmat/detail/wide.hpp>

#include <bit>
#include <cmath>

namespace ratmat::detail {

__extension__ typedef unsigned __int128 u128;

wide wide::of(double whole) {
    wide w;
    if (whole == 0) return w;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(whole), &exponent);  // |whole| = fraction 2^exponent
    w.limb_[0] = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    w.size_ = 1;
    if (exponent >= 53)
        w.shift_left(exponent - 53);
    else
        w.shift_right(53 - exponent);  // only zero bits go: the double is whole
    w.negative_ = whole < 0;
    return w;
}

void wide::trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
    if (size_ == 0) negative_ = false;
}

int wide::bits() const { return size_ == 0 ? 0 : 64 * size_ - std::countl_zero(limb_[size_ - 1]); }

int wide::trailing_zeros() const {
    int k = 0;
    while (limb_[k] == 0) ++k;
    return 64 * k + std::countr_zero(limb_[k]);
}

void wide::shift_left(int count) {
    const int limbs = count / 64, rest = count % 64;
    const int old = size_;
    size_ = old + limbs + 1;
    for (int i = size_ - 1; i >= 0; --i) {
        const int from = i - limbs;
        std::uint64_t high = from >= 0 && from < old ? limb_[from] : 0;
        std::uint64_t low = from - 1 >= 0 && from - 1 < old ? limb_[from - 1] : 0;
        limb_[i] = rest == 0 ? high : (high << rest) | (low >> (64 - rest));
    }
    trim();
}

void wide::shift_right(int count) {
    const int limbs = count / 64, rest = count % 64;
    for (int i = 0; i < size_; ++i) {
        const int from = i + limbs;
        std::uint64_t low = from < size_ ? limb_[from] : 0;
        std::uint64_t high = from + 1 < size_ ? limb_[from + 1] : 0;
        limb_[i] = rest == 0 ? low : (low >> rest) | (high << (64 - rest));
    }
    const bool sign = negative_;
    trim();
    negative_ = size_ != 0 && sign;
}

int wide::compare_magnitude(const wide& a, const wide& b) {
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
    r.limb_[n] = carry;
    r.size_ = n + 1;
    r.trim();
    return r;
}

wide wide::subtract_magnitudes(const wide& a, const wide& b) {
    wide r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < a.size_; ++i) {
        const std::uint64_t y = i < b.size_ ? b.limb_[i] : 0;
        const std::uint64_t d = a.limb_[i] - y - borrow;
        borrow = (a.limb_[i] < y || (a.limb_[i] == y && borrow)) ? 1 : 0;
        r.limb_[i] = d;
    }
    r.size_ = a.size_;
    r.trim();
    return r;
}

wide operator*(const wide& a, const wide& b) {
    wide r;
    if (a.size_ == 0 || b.size_ == 0) return r;
    r.size_ = a.size_ + b.size_;
    for (int i = 0; i < r.size_; ++i) r.limb_[i] = 0;
    for (int i = 0; i < a.size_; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.size_; ++j) {
            const u128 t = u128{a.limb_[i]} * b.limb_[j] + r.limb_[i + j] + carry;
            r.limb_[i + j] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        r.limb_[i + b.size_] = carry;
    }
    r.negative_ = a.negative_ != b.negative_;
    r.trim();
    return r;
}

wide operator+(const wide& a, const wide& b) {
    if (a.negative_ == b.negative_) {
        wide r = wide::add_magnitudes(a, b);
        r.negative_ = r.size_ != 0 && a.negative_;
        return r;
    }
    const int c = wide::compare_magnitude(a, b);
    if (c == 0) return wide{};
    wide r = c > 0 ? wide::subtract_magnitudes(a, b) : wide::subtract_magnitudes(b, a);
    r.negative_ = c > 0 ? a.negative_ : b.negative_;
    return r;
}

wide wide::operator-() const {
    wide r = *this;
    r.negative_ = size_ != 0 && !negative_;
    return r;
}

bool operator==(const wide& a, const wide& b) {
    return a.negative_ == b.negative_ && wide::compare_magnitude(a, b) == 0;
}

wide wide::magnitude() const {
    wide r = *this;
    r.negative_ = false;
    return r;
}

bool wide::below(std::uint64_t p) const { return size_ == 0 || (size_ == 1 && limb_[0] < p); }

std::uint64_t wide::remainder(std::uint64_t p) const {
    if (size_ == 1) return limb_[0] % p;
    u128 r = 0;
    for (int i = size_ - 1; i >= 0; --i) r = ((r << 64) | limb_[i]) % p;
    return static_cast<std::uint64_t>(r);
}

void wide::divide(std::uint64_t p) {
    u128 r = 0;
    for (int i = size_ - 1; i >= 0; --i) {
        const u128 x = (r << 64) | limb_[i];
        limb_[i] = static_cast<std::uint64_t>(x / p);
        r = x % p;
    }
    const bool sign = negative_;
    trim();
    negative_ = size_ != 0 && sign;
}

// Long division bit by bit; the divisor divides, so no remainder is kept.
void wide::divide(const wide& g) {
    if (g.size_ == 1) {
        divide(g.limb_[0]);
        if (g.negative_) negative_ = size_ != 0 && !negative_;
        return;
    }
    wide rest = magnitude(), quotient;
    const wide divisor = g.magnitude();
    const int shift = rest.bits() - divisor.bits();
    quotient.size_ = shift / 64 + 1;
    for (int i = 0; i < quotient.size_; ++i) quotient.limb_[i] = 0;
    for (int k = shift; k >= 0; --k) {
        wide part = divisor;
        part.shift_left(k);
        if (compare_magnitude(rest, part) >= 0) {
            rest = subtract_magnitudes(rest, part);
            quotient.limb_[k / 64] |= std::uint64_t{1} << (k % 64);
        }
    }
    quotient.trim();
    quotient.negative_ = quotient.size_ != 0 && (negative_ != g.negative_);
    *this = quotient;
}

bool wide::held() const {
    if (size_ == 0) return true;
    const int b = bits();
    return b <= 1024 && b - trailing_zeros() <= 53;
}

double wide::value() const {
    double x = 0;
    for (int i = size_ - 1; i >= 0; --i) x = x * 0x1p64 + static_cast<double>(limb_[i]);
    return negative_ ? -x : x;
}

// Binary gcd of the magnitudes; gcd(0, b) = |b|.
wide gcd(wide a, wide b) {
    a.negative_ = b.negative_ = false;
    if (a.size_ == 0) return b;
    if (b.size_ == 0) return a;
    if (a.size_ == 1 && b.size_ == 1) {
        std::uint64_t x = a.limb_[0], y = b.limb_[0];
        while (y != 0) {
            const std::uint64_t r = x % y;
            x = y;
            y = r;
        }
        a.limb_[0] = x;
        return a;
    }
    const int za = a.trailing_zeros(), zb = b.trailing_zeros();
    const int shift = za < zb ? za : zb;
    a.shift_right(za);
    while (true) {
        b.shift_right(b.trailing_zeros());
        if (wide::compare_magnitude(a, b) > 0) {
            const wide t = a;
            a = b;
            b = t;
        }
        b = wide::subtract_magnitudes(b, a);
        if (b.size_ == 0) break;
    }
    a.shift_left(shift);
    return a;
}

}  // namespace ratmat::detail
