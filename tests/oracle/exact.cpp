/*
 * Does fraction and matrix arithmetic in wide integers while tracking which values a double could
 * hold. mul and add throw when the wide range is left and note results beyond 2^53; reducef then
 * brings fractions to a normal form, and the matrix routines build on these. invm chains elimdown,
 * mulm and elimup. A routine's name travels along, so that ValueTooLarge can tell where a value
 * stopped fitting.
 */
#include "exact.hpp"

#include <algorithm>
#include <cmath>

#include "primes.hpp"

namespace oracle {

// ---------------------------------------------------------------- arithmetic

namespace {

constexpr wide two53 = static_cast<wide>(1) << 53;
// The one value whose magnitude 127 bits do not hold.
constexpr wide lowest = -(static_cast<wide>(1) << 126) - (static_cast<wide>(1) << 126);

// v must not be lowest, whose negation overflows; whole, mul and add keep that value out.
wide magnitude(wide v) { return v < 0 ? -v : v; }

bool negative(const Whole& w) { return w.v < 0 || (w.v == 0 && w.negative_zero); }

// The part of g made of the table's primes: what the walk removes from a pair
// whose common divisor is g.
wide table_part(wide g) {
    wide part = 1;
    for (const auto p : prime_table()) {
        // This exit relies on a table in ascending order.
        if (p > g) break;
        while (g % p == 0) {
            g /= p;
            part *= p;
        }
    }
    return part;
}

}  // namespace

wide gcd(wide a, wide b) {
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        const wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// True if a double holds x exactly: without its factors of two, the rest must stay below 2^53.
// 2^60 passes, as 1; 2^53 + 1 is odd and fails.
bool held(wide x) {
    x = magnitude(x);
    if (x == 0) return true;
    while (x % 2 == 0) x /= 2;
    return x < two53;
}

Whole whole(double x) {
    // The negated comparison also rejects NaN, and the bound keeps the cast within range.
    if (!(std::fabs(x) < 0x1p127)) throw OutOfRange{};
    return {static_cast<wide>(x), x == 0 && std::signbit(x)};
}

double to_double(const Whole& w) {
    if (w.v == 0) return w.negative_zero ? -0.0 : 0.0;
    return static_cast<double>(w.v);
}

Frac frac(long long n, long long d) { return {Whole{n}, Whole{d}}; }

void Arith::note(const Whole& w) {
    if (magnitude(w.v) > two53) beyond_double = true;
}

Whole Arith::mul(Whole a, Whole b) {
    Whole r;
    if (__builtin_mul_overflow(a.v, b.v, &r.v) || r.v == lowest) throw OutOfRange{};
    // As in IEEE arithmetic, a zero product is negative when exactly one factor is, -0 counting as
    // negative.
    if (r.v == 0) r.negative_zero = negative(a) != negative(b);
    note(r);
    return r;
}

Whole Arith::add(Whole a, Whole b) {
    Whole r;
    if (__builtin_add_overflow(a.v, b.v, &r.v) || r.v == lowest) throw OutOfRange{};
    // 3 + -3 gives +0; only -0 + -0 gives -0.
    if (r.v == 0) r.negative_zero = a.v == 0 && b.v == 0 && a.negative_zero && b.negative_zero;
    note(r);
    return r;
}

Whole Arith::neg(Whole a) {
    Whole r{-a.v};
    r.negative_zero = a.v == 0 && !a.negative_zero;
    return r;
}

Whole Arith::sub(Whole a, Whole b) { return add(a, neg(b)); }

Frac Arith::reducef(Frac f, const char* routine) {
    Whole n = f.n, d = f.d;
    if (n.v == d.v) return frac(1, 1);
    if (n.v != 0 && d.v != 0) {
        const wide g = gcd(n.v, d.v);
        const wide part = table_part(g);
        n.v /= part;
        d.v /= part;
        // Not held: the common factor beyond the table goes too.
        if (!held(n.v) || !held(d.v)) {
            // g / part is the share not yet divided out. While both parts are held, such a large
            // common prime stays in the fraction.
            n.v /= g / part;
            d.v /= g / part;
        }
    }
    // This precedes the zero rule below, so 0/-5 becomes -0/1: the zero takes over the sign before
    // the 5 is replaced.
    if (d.v < 0) {
        n = neg(n);
        d = neg(d);
    }
    if (n.v == 0) d = Whole{1};
    if (!held(n.v) || !held(d.v)) throw ValueTooLarge{routine};
    return {n, d};
}

Frac Arith::addf(Frac a, Frac b, const char* routine) {
    // Reduced operands give smaller cross products, so mul is less likely to overflow; sum and
    // difference cross-multiply what they are given.
    a = reducef(a, routine);
    b = reducef(b, routine);
    return reducef({add(mul(a.n, b.d), mul(b.n, a.d)), mul(a.d, b.d)}, routine);
}

Frac Arith::sum(Frac x, Frac y) {
    return reducef({add(mul(x.n, y.d), mul(y.n, x.d)), mul(x.d, y.d)}, "addm");
}

Frac Arith::difference(Frac x, Frac y) {
    return reducef({sub(mul(x.n, y.d), mul(y.n, x.d)), mul(x.d, y.d)}, "subm");
}

Frac Arith::scaled(Frac k, Frac x) { return reducef({mul(x.n, k.n), mul(x.d, k.d)}, "smulm"); }

Frac Arith::dot(const std::vector<Frac>& left, const std::vector<Frac>& right) {
    Frac acc = frac(0, 1);
    for (std::size_t k = 0; k < left.size(); ++k) {
        const Frac &x = left[k], &y = right[k];
        acc = addf(acc, {mul(x.n, y.n), mul(x.d, y.d)}, "mulm");
    }
    return acc;
}

Mat Arith::addm(const Mat& a, const Mat& b) {
    Mat c(a.rows, a.cols);
    for (std::size_t i = 0; i < a.e.size(); ++i) c.e[i] = sum(a.e[i], b.e[i]);
    return c;
}

Mat Arith::subm(const Mat& a, const Mat& b) {
    Mat c(a.rows, a.cols);
    for (std::size_t i = 0; i < a.e.size(); ++i) c.e[i] = difference(a.e[i], b.e[i]);
    return c;
}

Mat Arith::smulm(Frac k, const Mat& a) {
    Mat c(a.rows, a.cols);
    for (std::size_t i = 0; i < a.e.size(); ++i) c.e[i] = scaled(k, a.e[i]);
    return c;
}

Mat Arith::mulm(const Mat& a, const Mat& b) {
    Mat c(a.rows, b.cols);
    std::vector<Frac> row(static_cast<std::size_t>(a.cols)), column(row.size());
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            for (int k = 0; k < a.cols; ++k) {
                row[static_cast<std::size_t>(k)] = a.at(i, k);
                column[static_cast<std::size_t>(k)] = b.at(k, j);
            }
            c.at(i, j) = dot(row, column);
        }
    return c;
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

// Forward pass: returns the transform; every sweep restarts from the input.
Mat Arith::elimdown(Mat saved) {
    const int n = saved.rows;
    Mat transform = identity(n), elementary;
    // Sweep s repeats the elimination up to column n - 1 - s and appends only its last elementary
    // matrix on the right. For n = 3 the sweeps leave E2, E1 and E0, so transform is E2 E1 E0,
    // with E0 acting first.
    for (int sweep = 0; sweep < n; ++sweep) {
        Mat x = saved;
        for (int j = 0; j <= n - 1 - sweep; ++j) {
            elementary = identity(n);
            for (int k = j + 1; k < n; ++k)
                elementary.at(k, j) = {neg(x.at(k, j).n), x.at(k, j).d};
            Frac p = x.at(j, j);
            // There are no row exchanges, so a zero here stops even an invertible matrix, such as
            // 0 1 over 1 0.
            if (p.n.v == 0) throw ZeroPivot{j};
            if (p.n.v < 0) {
                p.n = neg(p.n);
                p.d = neg(p.d);
            }
            // Column j becomes 1/p on the diagonal and -x/p below it, so the product has 1 at the
            // pivot and 0 under it.
            for (int k = j; k < n; ++k) {
                Frac& e = elementary.at(k, j);
                e.n = mul(e.n, p.d);
                e.d = mul(e.d, p.n);
                if (!held(e.n.v) || !held(e.d.v)) e = reducef(e, "elimdown");
            }
            x = mulm(elementary, x);
        }
        transform = mulm(transform, elementary);
    }
    return transform;
}

// Backward pass on an upper triangular matrix with 1/1 on its diagonal.
Mat Arith::elimup(Mat saved) {
    const int n = saved.rows;
    Mat transform = identity(n), elementary;
    // The same scheme, starting from the last column: for n = 3 the sweeps leave U1 and U2, and
    // transform is U1 U2, with U2 acting first.
    for (int sweep = 0; sweep <= n - 2; ++sweep) {
        Mat x = saved;
        for (int j = n - 1; j >= sweep + 1; --j) {
            elementary = identity(n);
            for (int k = 0; k < j; ++k) elementary.at(k, j) = {neg(x.at(k, j).n), x.at(k, j).d};
            x = mulm(elementary, x);
        }
        transform = mulm(transform, elementary);
    }
    return transform;
}

Mat Arith::invm(const Mat& x) {
    const int n = x.rows;
    Mat augmented(n, 2 * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            augmented.at(i, j) = x.at(i, j);
            augmented.at(i, n + j) = frac(i == j ? 1 : 0, 1);
        }
    // lower turns x into upper, with ones on its diagonal, and back clears the entries above them.
    // back times lower times (x | I) is thus (I | inverse), whose right half is copied out.
    Mat lower = elimdown(x);
    Mat work = mulm(lower, augmented);
    Mat upper = mulm(lower, x);
    Mat back = elimup(upper);
    augmented = mulm(back, work);
    Mat result(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) result.at(i, j) = augmented.at(i, n + j);
    return result;
}

std::string decimal(const Whole& w) {
    if (w.v == 0) return w.negative_zero ? "-0" : "0";
    wide v = magnitude(w.v);
    std::string s;
    while (v > 0) {
        // Digits come lowest first and the sign last, so -42 is built as 24- and then reversed.
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    if (w.v < 0) s.push_back('-');
    std::reverse(s.begin(), s.end());
    return s;
}

}  // namespace oracle
