/*
 * Carries fractions and matrices of 127-bit whole numbers into the GMP model and brings the
 * results back. Scalar operands become pairs of doubles and matrices become records over temporary
 * storage; the model's failures are rethrown as this interface's own types. Only reducef hands its
 * operands over as exact integers, so they may be wider than a double holds. Operations that form
 * sums or products give the model a fresh watch and OR its flag into beyond_double, which stays
 * set across calls until the caller clears it.
 */
#include "exact.hpp"

#include <algorithm>
#include <cmath>

#include "model.hpp"

namespace oracle {

namespace {

constexpr wide two53 = static_cast<wide>(1) << 53;

wide magnitude(wide v) { return v < 0 ? -v : v; }

// ---- between the screens' values and the model's ------------------------------

mpz_class to_mpz(wide v) {
    // GMP's C++ class takes no 128-bit integer, so the magnitude travels as decimal text and the
    // sign is put back afterwards.
    mpz_class z(decimal(Whole{magnitude(v)}));
    return v < 0 ? mpz_class(-z) : z;
}

model::whole to_model(const Whole& w) { return {to_mpz(w.v), w.v == 0 && w.negative_zero}; }

// The value of an exact whole of the model, where 127 bits hold it.
Whole from_model(const model::whole& w) {
    static const mpz_class end = mpz_class(1) << 127;
    // Comparing magnitudes also refuses -2^127, so an accepted value can be negated without
    // overflow.
    if (abs(w.v) >= end) throw OutOfRange{};
    const mpz_class m = abs(w.v);
    wide v = 0;
    // Builds the value from the highest bit down: 6, binary 110, gives 1, 3, 6. Zero counts as one
    // digit, whose bit is 0.
    for (std::size_t bit = mpz_sizeinbase(m.get_mpz_t(), 2); bit-- > 0;) v = 2 * v + mpz_tstbit(m.get_mpz_t(), bit);
    return {w.v < 0 ? -v : v, w.v == 0 && w.minus_zero};
}

// A member as the library stores it: a double that holds it.
double member(const Whole& w) {
    // An operand is refused rather than rounded, since the model would otherwise compute on a
    // different number.
    if (!held(w.v)) throw OutOfRange{};
    return to_double(w);
}

model::fraction to_model(const Frac& f) { return {member(f.n), member(f.d)}; }
Frac from_model(model::fraction f) { return {whole(f.numerator), whole(f.denominator)}; }

// A matrix on storage of its own, in the library's layout.
struct stored {
    std::vector<double> data;
    // Declared after data, so the vector is allocated before m takes its pointer. The vector must
    // then keep its size, or m.data would dangle. The width counts doubles, two to an entry.
    model::record m;
    stored(int rows, int cols)
        : data(static_cast<std::size_t>(2 * rows * cols)), m{rows, 2 * cols, data.data()} {}
    explicit stored(const Mat& x) : stored(x.rows, x.cols) {
        for (int r = 0; r < x.rows; ++r)
            for (int c = 0; c < x.cols; ++c) {
                const model::fraction f = to_model(x.at(r, c));
                data[static_cast<std::size_t>(2 * (r * x.cols + c))] = f.numerator;
                data[static_cast<std::size_t>(2 * (r * x.cols + c) + 1)] = f.denominator;
            }
    }
    Mat value() const {
        Mat x(m.rows, m.width / 2);
        for (int r = 0; r < x.rows; ++r)
            for (int c = 0; c < x.cols; ++c)
                x.at(r, c) = from_model(model::fraction{data[static_cast<std::size_t>(2 * (r * x.cols + c))],
                                         data[static_cast<std::size_t>(2 * (r * x.cols + c) + 1)]});
        return x;
    }
};

// The model's failures as this face names them.
template <class Compute>
auto modelled(Compute compute) {
    // OutOfRange passes through unchanged. After any exception the caller's update of
    // beyond_double is skipped, so a failed call leaves that flag as it was.
    try {
        return compute();
    } catch (const model::too_large& e) {
        throw ValueTooLarge{e.routine};
    } catch (const model::zero_pivot& p) {
        throw ZeroPivot{p.column};
    }
}

}  // namespace

// ---- values ---------------------------------------------------------------------

wide gcd(wide a, wide b) {
    a = magnitude(a);
    b = magnitude(b);
    // For 12 and 18 the pairs run (12, 18), (18, 12), (12, 6), (6, 0) and give 6. With one zero
    // argument the result is the other's magnitude; gcd(0, 0) is 0.
    while (b != 0) {
        const wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool held(wide x) {
    x = magnitude(x);
    if (x == 0) return true;
    while (x % 2 == 0) x /= 2;
    // Factors of two cost a double no precision, so just the odd part is measured: 3 * 2^60 leaves
    // 3 and is held, while 2^53 + 1 is already odd and is not.
    return x < two53;
}

Whole whole(double x) {
    // The negated test also refuses NaN, for which every ordered comparison is false.
    if (!(std::fabs(x) < 0x1p127)) throw OutOfRange{};
    return {static_cast<wide>(x), x == 0 && std::signbit(x)};
}

double to_double(const Whole& w) {
    if (w.v == 0) return w.negative_zero ? -0.0 : 0.0;
    // Exact only for values that pass held; a wider one is rounded here.
    return static_cast<double>(w.v);
}

Frac frac(long long n, long long d) { return {Whole{n}, Whole{d}}; }

std::string decimal(const Whole& w) {
    if (w.v == 0) return w.negative_zero ? "-0" : "0";
    wide v = magnitude(w.v);
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    if (w.v < 0) s.push_back('-');
    std::reverse(s.begin(), s.end());
    return s;
}

// ---- the operations, by the model ----------------------------------------------

Frac Arith::reducef(Frac f, const char* routine) {
    return modelled([&] {
        const model::exact_pair p = model::normal(to_model(f.n), to_model(f.d), routine);
        return Frac{from_model(p.n), from_model(p.d)};
    });
}

Frac Arith::addf(Frac a, Frac b) {
    model::watch w;
    const Frac f = modelled([&] { return from_model(model::addf(to_model(a), to_model(b), &w)); });
    beyond_double |= w.beyond_double;
    return f;
}

Frac Arith::sum(Frac x, Frac y) {
    model::watch w;
    // combine cross-multiplies the operands as they stand, while model::addf reduces them first:
    // 2/4 + 2/4 forms 16/16 here but 4/4 there. The two can therefore differ in whether they set
    // beyond_double.
    const Frac f = modelled([&] { return from_model(model::combine(to_model(x), to_model(y), +1, "addm", &w)); });
    beyond_double |= w.beyond_double;
    return f;
}

Frac Arith::difference(Frac x, Frac y) {
    model::watch w;
    const Frac f = modelled([&] { return from_model(model::combine(to_model(x), to_model(y), -1, "subm", &w)); });
    beyond_double |= w.beyond_double;
    return f;
}

Frac Arith::scaled(Frac k, Frac x) {
    model::watch w;
    const Frac f = modelled([&] {
        return from_model(model::scaled(to_model(x), member(k.n), member(k.d), &w));
    });
    beyond_double |= w.beyond_double;
    return f;
}

Frac Arith::dot(const std::vector<Frac>& left, const std::vector<Frac>& right) {
    // right must be at least as long as left, because the loop below indexes both by left's
    // length. Two empty vectors give 0/1.
    Mat row(1, static_cast<int>(left.size())), column(static_cast<int>(right.size()), 1);
    for (std::size_t k = 0; k < left.size(); ++k) {
        row.e[k] = left[k];
        column.e[k] = right[k];
    }
    return mulm(row, column).e.at(0);
}

Mat Arith::addm(const Mat& a, const Mat& b) {
    model::watch w;
    // The result takes a's shape and b is read at the same positions, so b needs at least as many
    // rows and columns.
    stored x(a), y(b), c(a.rows, a.cols);
    modelled([&] { model::addm(&x.m, &y.m, &c.m, &w); return 0; });
    beyond_double |= w.beyond_double;
    return c.value();
}

Mat Arith::subm(const Mat& a, const Mat& b) {
    model::watch w;
    stored x(a), y(b), c(a.rows, a.cols);
    modelled([&] { model::subm(&x.m, &y.m, &c.m, &w); return 0; });
    beyond_double |= w.beyond_double;
    return c.value();
}

Mat Arith::smulm(Frac k, const Mat& a) {
    model::watch w;
    stored x(a), c(a.rows, a.cols);
    modelled([&] { model::smulm(member(k.n), member(k.d), &x.m, &c.m, &w); return 0; });
    beyond_double |= w.beyond_double;
    return c.value();
}

Mat Arith::mulm(const Mat& a, const Mat& b) {
    model::watch w;
    // Each row of a is paired with a column of b, so b needs at least a.cols rows.
    stored x(a), y(b), c(a.rows, b.cols);
    modelled([&] { model::mulm(&x.m, &y.m, &c.m, &w); return 0; });
    beyond_double |= w.beyond_double;
    return c.value();
}

Mat Arith::transpose(const Mat& a) {
    Mat t(a.cols, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int c = 0; c < a.cols; ++c) t.at(c, i) = a.at(i, c);
    return t;
}

Mat Arith::identity(int n) {
    Mat m(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m.at(i, j) = frac(i == j ? 1 : 0, 1);
    return m;
}

Mat Arith::zero(int rows, int cols) {
    Mat m(rows, cols);
    for (auto& f : m.e) f = frac(0, 1);
    return m;
}

Mat Arith::invm(const Mat& x) {
    const int n = x.rows;
    model::watch w;
    // The elimination overwrites source, so copy keeps x for a later product. x must be square;
    // augmented and work are twice as wide because they hold a matrix with the identity, or what
    // it has become, at its right.
    stored source(x), copy(x), result(n, n), transform(n, n), elementary(n, n), previous(n, n), scratch(n, n),
        saved(n, n), augmented(n, 2 * n), work(n, 2 * n);
    modelled([&] {
        model::invm(&source.m, &copy.m, &result.m, &transform.m, &elementary.m, &previous.m, &scratch.m, &saved.m,
                    &augmented.m, &work.m, &w);
        return 0;
    });
    beyond_double |= w.beyond_double;
    return result.value();
}

}  // namespace oracle
