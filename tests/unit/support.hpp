#pragma once
// Shared by the unit tests: matrices with storage of their own, capture of
// standard output, bit-exact comparison, and the exact model on the library's
// types.

#include <ratmat/ratmat.hpp>

#include <oracle/exact.hpp>
#include <oracle/primes.hpp>

#include "model.hpp"

#include <gtest/gtest.h>

#include <runner.hpp>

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

// The primes below 10000, then 9973 once more.
inline const std::vector<std::int64_t>& reference_primes() { return oracle::prime_table(); }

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

// What body did in a child process of its own, its standard input empty (so
// that a failure of the library ends it at once): its exit status, 128 and
// the signal where one ended it, and what it wrote to standard output.
struct child_outcome {
    int status = -1;
    std::string out;
    bool operator==(const child_outcome&) const = default;
};
// The status and the first bytes, printable.
inline std::ostream& operator<<(std::ostream& os, const child_outcome& o) {
    os << "status " << o.status << ", " << o.out.size() << " bytes";
    const std::size_t text = std::min<std::size_t>(o.out.size(), 120);
    std::string shown;
    for (std::size_t i = 0; i < text; ++i) {
        const char ch = o.out[i];
        shown += ch >= 32 && ch < 127 ? ch : '.';
    }
    return os << ": \"" << shown << "\"";
}

inline child_outcome in_child(const std::function<void()>& body) {
    runner::launch how;
    how.body = body;
    const runner::result r = runner::run(how);
    EXPECT_FALSE(r.timed_out || r.runaway) << r.describe();
    return {r.signal != 0 ? 128 + r.signal : r.status, r.out};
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

// ---- the exact model, on the library's types ----------------------------------

using oracle::gcd;
using oracle::wide;
using exact = oracle::Whole;

inline exact of(double x) { return oracle::whole(x); }

// What the model computes, or nothing where a value cannot be held.
template <class Compute>
auto model_of(Compute compute) -> std::optional<decltype(compute())> {
    try {
        return compute();
    } catch (const model::too_large&) {
        return std::nullopt;
    }
}

// An entry of addm: cross-multiplied, then normalised; of subm; of smulm.
inline std::optional<fraction> model_cross_sum(fraction a, fraction b) {
    return model_of([&] { return model::combine(a, b, +1); });
}
inline std::optional<fraction> model_difference(fraction a, fraction b) {
    return model_of([&] { return model::combine(a, b, -1); });
}
inline std::optional<fraction> model_scaled(double kn, double kd, fraction a) {
    return model_of([&] { return model::scaled(a, kn, kd); });
}
inline std::optional<fraction> model_addf(fraction a, fraction b) {
    return model_of([&] { return model::addf(a, b); });
}

// The product: each entry a running sum from 0/1, each exact term
// normalised before it is added.
inline std::optional<owned> model_product(const owned& a, const owned& b) {
    return model_of([&] {
        owned c(a.rows(), b.cols());
        model::mulm(a.get(), b.get(), c.get());
        return c;
    });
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
