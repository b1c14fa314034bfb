#pragma once
// A signed whole number wide enough for any product or sum of two products of
// whole doubles (below 2^2050), on fixed storage.

#include <cstdint>

namespace ratmat::detail {

class wide {
public:
    static constexpr int capacity = 34;  // 64-bit limbs

    // Only the limbs below size_ are ever read: a wide is made and copied
    // without touching the rest (zeroing and copying all of them cost most
    // of the time of the small values met in practice).
    wide() {}
    wide(const wide& other) : negative_(other.negative_), size_(other.size_) { copy_limbs(other); }
    wide& operator=(const wide& other) {
        negative_ = other.negative_;
        size_ = other.size_;
        copy_limbs(other);
        return *this;
    }
    // The exact value of a whole, finite double.
    static wide of(double whole);

    bool is_zero() const { return size_ == 0; }
    bool negative() const { return negative_; }
    int sign() const { return size_ == 0 ? 0 : negative_ ? -1 : 1; }

    friend wide operator*(const wide& a, const wide& b);
    friend wide operator+(const wide& a, const wide& b);
    wide operator-() const;
    friend bool operator==(const wide& a, const wide& b);
    wide magnitude() const;

    // The lowest 64 bits of |this|.
    std::uint64_t low() const { return size_ != 0 ? limb_[0] : 0; }
    // |this| < p, for p > 0.
    bool below(std::uint64_t p) const;
    // The remainder of |this| by p > 0.
    std::uint64_t remainder(std::uint64_t p) const;
    // this / p for a p > 0 that divides it.
    void divide(std::uint64_t p);
    // this / g for a g != 0 that divides it.
    void divide(const wide& g);

    // Whether a double holds the value exactly, and that double.
    bool held() const;
    double value() const;

    friend wide gcd(wide a, wide b);

private:
    static int compare_magnitude(const wide& a, const wide& b);
    static wide add_magnitudes(const wide& a, const wide& b);
    static wide subtract_magnitudes(const wide& a, const wide& b);  // |a| >= |b|
    int bits() const;
    int trailing_zeros() const;
    void shift_right(int bits);
    void shift_left(int bits);
    void trim();
    void copy_limbs(const wide& other) {
        for (int i = 0; i < size_; ++i) limb_[i] = other.limb_[i];
    }

    bool negative_ = false;
    int size_ = 0;
    std::uint64_t limb_[capacity];
};

}  // namespace ratmat::detail
