#pragma once
// A signed whole number in 64-bit limbs, for the values of the exactness rule
// that 128 bits do not hold. Only the values the rule forms can be made: a
// member (a whole double, below 2^1024), a value of 128 bits, the product of
// two members (below 2^2048) and the sum or difference of two such products
// (below 2^2049); there is no product of wide values. Every other operation
// makes a value smaller, so none outgrows its limbs.

#include <cstdint>

#include <ratmat/detail/whole.hpp>

namespace ratmat::detail {

class wide {
public:
    static constexpr int most_bits = 2 * member_bits + 1;
    static constexpr int capacity = (most_bits + 63) / 64;  // limbs

    // Zero. Only the limbs below size_ are ever read: a wide is made and
    // copied without touching the rest.
    wide() {}
    wide(const wide& other) : negative_(other.negative_), size_(other.size_) { copy_limbs(other); }
    wide& operator=(const wide& other) {
        negative_ = other.negative_;
        size_ = other.size_;
        copy_limbs(other);
        return *this;
    }

    // The values that can be formed; every double a whole, finite member.
    static wide member(double whole);
    static wide of(i128 value);
    static wide product(double a, double b);
    // a b + c d, or a b - c d where subtract.
    static wide cross(double a, double b, double c, double d, bool subtract);

    bool is_zero() const { return size_ == 0; }
    bool negative() const { return negative_; }
    int limbs() const { return size_; }
    std::uint64_t limb(int i) const { return limb_[i]; }
    friend bool operator==(const wide& a, const wide& b);

    // Significant bits of |this|, and its factors of 2 (this nonzero).
    int bits() const;
    int trailing_zeros() const;
    bool fits128() const { return size_ <= 2; }
    // The magnitude, where it fits 128 bits.
    u128 magnitude128() const;

    void negate() { negative_ = size_ != 0 && !negative_; }
    // this / 2^count, for count at most trailing_zeros().
    void shift_right(int count);
    // The remainder of |this| by m, for 0 < m < 2^127.
    u128 remainder(u128 m) const;
    // this / m, for an odd m below 2^127 that divides it.
    void divide_exact(u128 m);

    // Whether a double holds the value, and that double.
    bool held() const;
    double to_double() const;

private:
    // |value| = m 2^shift, for m < 2^128 and shift + 128 <= most_bits.
    static wide shifted(u128 m, int shift, bool negative);
    static int compare_magnitude(const wide& a, const wide& b);
    // |a| + |b| and |a| - |b| (|a| >= |b|), both of at most most_bits bits.
    static wide add_magnitudes(const wide& a, const wide& b);
    static wide subtract_magnitudes(const wide& a, const wide& b);
    void trim();
    void copy_limbs(const wide& other) {
        for (int i = 0; i < size_; ++i) limb_[i] = other.limb_[i];
    }

    bool negative_ = false;
    int size_ = 0;
    std::uint64_t limb_[capacity];
};

}  // namespace ratmat::detail
