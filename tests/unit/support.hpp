#pragma once
// Shared by the unit tests: matrices with storage of their own, capture of
// standard output, bit-exact comparison, and an exact model of the normal form
// over 128-bit integers.

#include <ratmat/ratmat.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace rmtest {

using ratmat::fraction;
using ratmat::rmatrix;

inline constexpr double two53 = 9007199254740992.0;

// An unexpected failure of the library in the test process must end it at
// once instead of waiting for a key.
inline const bool stdin_detached = std::freopen("/dev/null", "r", stdin) != nullptr;

// The primes below 10000 by trial division, then 9973 once more.
inline const std::vector<std::int64_t>& reference_primes() {
    static const std::vector<std::int64_t> table = [] {
        std::vector<std::int64_t> t;
        for (std::int64_t n = 2; n < 10000; ++n) {
            bool prime = true;
            for (std::int64_t q = 2; q * q <= n; ++q) {
                if (n % q == 0) {
                    prime = false;
                    break;
                }
            }
            if (prime) t.push_back(n);
        }
        t.push_back(9973);
        return t;
    }();
    return table;
}

// A matrix with storage of its own; members not yet written hold a sentinel.
class owned {
public:
    static constexpr double sentinel = 7777.0;

    owned(int rows, int cols)
        : store_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 2, sentinel),
          m_{rows, 2 * cols, store_.data()} {}

    owned(std::initializer_list<std::initializer_list<fraction>> rows)
        : owned(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size())) {
        int r = 0;
        for (const auto& row : rows) {
            int c = 0;
            for (const fraction& f : row) set(r, c++, f);
            ++r;
        }
    }

    owned(const owned& o) : store_(o.store_), m_{o.m_.rows, o.m_.width, store_.data()} {}
    owned& operator=(const owned& o) {
        store_ = o.store_;
        m_ = rmatrix{o.m_.rows, o.m_.width, store_.data()};
        return *this;
    }

    rmatrix* get() { return &m_; }
    const rmatrix* get() const { return &m_; }
    int rows() const { return m_.rows; }
    int cols() const { return m_.width / 2; }

    fraction at(int r, int c) const {
        const std::size_t i = index(r, c);
        return {store_[i], store_[i + 1]};
    }
    void set(int r, int c, fraction f) {
        const std::size_t i = index(r, c);
        store_[i] = f.numerator;
        store_[i + 1] = f.denominator;
    }
    const std::vector<double>& raw() const { return store_; }

private:
    std::size_t index(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(m_.width) +
               2 * static_cast<std::size_t>(c);
    }
    std::vector<double> store_;
    rmatrix m_;
};

inline owned identity(int n) {
    owned m(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m.set(r, c, {r == c ? 1.0 : 0.0, 1.0});
    return m;
}

inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline std::string show(double x) {
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}
inline std::string show(fraction f) { return show(f.numerator) + "/" + show(f.denominator); }

// Both members equal bit for bit (so the sign of a zero counts).
inline ::testing::AssertionResult same_fraction(fraction got, fraction want) {
    if (same_bits(got.numerator, want.numerator) && same_bits(got.denominator, want.denominator))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// Every entry equal bit for bit; with by_value, compared with == instead.
inline ::testing::AssertionResult same_matrix(const owned& got, const owned& want,
                                              bool by_value = false) {
    if (got.rows() != want.rows() || got.cols() != want.cols())
        return ::testing::AssertionFailure() << "shape " << got.rows() << "x" << got.cols()
                                             << ", want " << want.rows() << "x" << want.cols();
    for (int r = 0; r < got.rows(); ++r) {
        for (int c = 0; c < got.cols(); ++c) {
            const fraction g = got.at(r, c), w = want.at(r, c);
            const bool equal = by_value ? g.numerator == w.numerator && g.denominator == w.denominator
                                        : same_fraction(g, w);
            if (!equal)
                return ::testing::AssertionFailure() << "entry (" << r << ", " << c << ") is "
                                                     << show(g) << ", want " << show(w);
        }
    }
    return ::testing::AssertionSuccess();
}

// Captures what body writes to standard output.
inline std::string capture_stdout(const std::function<void()>& body) {
    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    const int saved = dup(fileno(stdout));
    dup2(fileno(sink), fileno(stdout));
    body();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::string text;
    std::rewind(sink);
    for (int ch; (ch = std::fgetc(sink)) != EOF;) text.push_back(static_cast<char>(ch));
    std::fclose(sink);
    return text;
}

// ---- exact model of the arithmetic ----------------------------------------

__extension__ typedef __int128 wide;

// A whole number with the sign bit that the double computation gives it; the
// sign bit decides only for a zero.
struct exact {
    wide v;
    bool negative;
};

inline exact of(double x) { return {static_cast<wide>(x), std::signbit(x)}; }
inline exact times(exact a, exact b) { return {a.v * b.v, a.negative != b.negative}; }
inline exact negated(exact a) { return {-a.v, !a.negative}; }
inline exact plus(exact a, exact b) {
    const wide s = a.v + b.v;
    // x + (-x) is +0; only -0 + -0 is -0.
    const bool negative = s != 0 ? s < 0 : (a.v == 0 && b.v == 0 && a.negative && b.negative);
    return {s, negative};
}
inline exact minus(exact a, exact b) { return plus(a, negated(b)); }

inline wide magnitude(wide x) { return x < 0 ? -x : x; }
inline wide gcd(wide a, wide b) {
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        const wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}
inline double to_double(exact x) {
    if (x.v == 0) return x.negative ? -0.0 : 0.0;
    return static_cast<double>(x.v);
}

// Whether a double holds x exactly: at most 53 significant bits.
inline bool held(wide x) {
    x = magnitude(x);
    if (x == 0) return true;
    while (x % 2 == 0) x /= 2;
    return x < (wide{1} << 53);
}

// The normal form of an exact pair: equal members, the table walk with its
// stop test, sign and zero; then a gcd where a double does not hold a member.
// Empty where a member is still not held (the value cannot be stored).
inline std::optional<fraction> model_normal(exact n, exact d) {
    if (n.v == d.v) n = d = exact{1, false};
    const auto& table = reference_primes();
    for (std::size_t i = 0; i < table.size();) {
        const wide p = table[i];
        const bool divides = n.v % p == 0 && d.v % p == 0;
        if (magnitude(n.v) < p || magnitude(d.v) < p) break;
        if (divides) {
            n.v /= p;
            d.v /= p;
        } else {
            ++i;
        }
    }
    if (d.v < 0) {
        n = negated(n);
        d = negated(d);
    }
    if (n.v == 0) d = exact{1, false};
    if (!held(n.v) || !held(d.v)) {
        const wide g = gcd(n.v, d.v);
        n.v /= g;
        d.v /= g;
    }
    if (!held(n.v) || !held(d.v)) return std::nullopt;
    return fraction{to_double(n), to_double(d)};
}

inline std::optional<fraction> model_cross_sum(fraction a, fraction b) {
    const exact an = of(a.numerator), ad = of(a.denominator);
    const exact bn = of(b.numerator), bd = of(b.denominator);
    return model_normal(plus(times(an, bd), times(bn, ad)), times(ad, bd));
}

inline std::optional<fraction> model_addf(fraction a, fraction b) {
    const auto na = model_normal(of(a.numerator), of(a.denominator));
    const auto nb = model_normal(of(b.numerator), of(b.denominator));
    if (!na || !nb) return std::nullopt;
    return model_cross_sum(*na, *nb);
}

inline std::optional<fraction> model_difference(fraction a, fraction b) {
    const exact an = of(a.numerator), ad = of(a.denominator);
    const exact bn = of(b.numerator), bd = of(b.denominator);
    return model_normal(minus(times(an, bd), times(bn, ad)), times(ad, bd));
}

inline std::optional<fraction> model_scaled(double kn, double kd, fraction a) {
    return model_normal(times(of(a.numerator), of(kn)), times(of(a.denominator), of(kd)));
}

// One entry of a product: a running sum from 0/1, each exact term normalised
// before it is added.
inline std::optional<fraction> model_product_entry(const owned& a, const owned& b, int i, int j) {
    fraction acc{0.0, 1.0};
    for (int k = 0; k < a.cols(); ++k) {
        const fraction l = a.at(i, k), r = b.at(k, j);
        const auto term = model_normal(times(of(l.numerator), of(r.numerator)),
                                       times(of(l.denominator), of(r.denominator)));
        if (!term) return std::nullopt;
        const auto sum = model_cross_sum(acc, *term);
        if (!sum) return std::nullopt;
        acc = *sum;
    }
    return acc;
}

inline std::optional<owned> model_product(const owned& a, const owned& b) {
    owned c(a.rows(), b.cols());
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < b.cols(); ++j) {
            const auto e = model_product_entry(a, b, i, j);
            if (!e) return std::nullopt;
            c.set(i, j, *e);
        }
    }
    return c;
}

// The ten matrices of an inverse of order n.
struct inverse_work {
    explicit inverse_work(int n)
        : source(n, n), copy(n, n), result(n, n), transform(n, n), elementary(n, n),
          previous(n, n), scratch(n, n), saved(n, n), augmented(n, 2 * n), work(n, 2 * n) {}

    void load(const owned& x) {
        source = x;
        copy = x;
    }
    void invert() {
        ratmat::invm(source.get(), copy.get(), result.get(), transform.get(), elementary.get(),
                     previous.get(), scratch.get(), saved.get(), augmented.get(), work.get());
    }

    owned source, copy, result, transform, elementary, previous, scratch, saved, augmented, work;
};

}  // namespace rmtest
