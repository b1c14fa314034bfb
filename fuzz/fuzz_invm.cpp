// invm on matrices of order 1 to 4. A model of the elimination over GMP
// rationals says beforehand how the call must end: with the inverse, with the
// zero-pivot stop, or with the failure for a value too large to hold (each
// entry the library stores is checked there). The zero pivot must come exactly
// when a leading block is singular (found by determinants, independently), and
// the inverse must be exact: X inv(X) = I, every entry in normal form, the
// copy untouched.

#include <cmath>
#include <optional>
#include <string>

#include "arith.hpp"

namespace {

using qmatrix = std::vector<std::vector<mpq_class>>;

qmatrix identity(std::size_t n) {
    qmatrix m(n, std::vector<mpq_class>(n, 0));
    for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
    return m;
}

enum class stop { none, pivot, too_large };

// The elimination as the library performs it, on exact values: every value it
// stores must be held, and a zero pivot stops it.
struct model {
    stop why = stop::none;
    std::size_t pivot_column = 0;
    const char* failed_in = "";  // the routine a value too large arose in

    bool holds(const mpq_class& q, const char* routine = "mulm") {
        if (why == stop::none && fuzz::too_large(q)) {
            why = stop::too_large;
            failed_in = routine;
        }
        return why == stop::none;
    }

    // mulm: each term and each partial sum is stored normalised.
    qmatrix mul(const qmatrix& a, const qmatrix& b) {
        qmatrix c(a.size(), std::vector<mpq_class>(b[0].size(), 0));
        for (std::size_t i = 0; i < a.size(); ++i)
            for (std::size_t j = 0; j < b[0].size(); ++j) {
                mpq_class sum = 0;
                for (std::size_t k = 0; k < b.size(); ++k) {
                    const mpq_class term = a[i][k] * b[k][j];
                    if (!holds(term)) return {};
                    sum += term;
                    if (!holds(sum)) return {};
                }
                c[i][j] = sum;
            }
        return c;
    }

    qmatrix down(const qmatrix& x0) {
        const std::size_t n = x0.size();
        qmatrix t = identity(n);
        for (std::size_t i = 0; i < n; ++i) {
            qmatrix x = x0, e;
            for (std::size_t j = 0; j + i < n; ++j) {
                e = identity(n);
                for (std::size_t k = j + 1; k < n; ++k) e[k][j] = -x[k][j];
                if (x[j][j] == 0) {
                    why = stop::pivot;
                    pivot_column = j;
                    return {};
                }
                const mpq_class p = x[j][j];
                for (std::size_t k = j; k < n; ++k) {
                    e[k][j] /= p;
                    if (!holds(e[k][j], "elimdown")) return {};
                }
                x = mul(e, x);
                if (why != stop::none) return {};
            }
            t = mul(t, e);
            if (why != stop::none) return {};
        }
        return t;
    }

    qmatrix up(const qmatrix& u) {
        const std::size_t n = u.size();
        qmatrix t = identity(n);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            qmatrix x = u, f;
            for (std::size_t j = n - 1; j >= i + 1; --j) {
                f = identity(n);
                for (std::size_t k = 0; k < j; ++k) f[k][j] = -x[k][j];
                x = mul(f, x);
                if (why != stop::none) return {};
            }
            t = mul(t, f);
            if (why != stop::none) return {};
        }
        return t;
    }

    qmatrix inverse(const qmatrix& x) {
        const std::size_t n = x.size();
        qmatrix augmented(n, std::vector<mpq_class>(2 * n, 0));
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) augmented[i][j] = x[i][j];
            augmented[i][n + i] = 1;
        }
        const qmatrix l = down(x);
        if (why != stop::none) return {};
        const qmatrix work = mul(l, augmented);
        if (why != stop::none) return {};
        const qmatrix u = mul(l, x);
        if (why != stop::none) return {};
        const qmatrix m = up(u);
        if (why != stop::none) return {};
        const qmatrix done = mul(m, work);
        if (why != stop::none) return {};
        qmatrix result(n, std::vector<mpq_class>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) result[i][j] = done[i][n + j];
        return result;
    }
};

// The determinant by elimination with row exchanges.
mpq_class determinant(qmatrix m) {
    const std::size_t n = m.size();
    mpq_class det = 1;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t r = c;
        while (r < n && m[r][c] == 0) ++r;
        if (r == n) return 0;
        if (r != c) {
            std::swap(m[r], m[c]);
            det = -det;
        }
        det *= m[c][c];
        for (std::size_t k = c + 1; k < n; ++k) {
            const mpq_class f = m[k][c] / m[c][c];
            for (std::size_t j = c; j < n; ++j) m[k][j] -= f * m[c][j];
        }
    }
    return det;
}

// The order of the first singular leading block, if there is one.
std::optional<std::size_t> first_singular_block(const qmatrix& x) {
    for (std::size_t k = 1; k <= x.size(); ++k) {
        qmatrix block(k, std::vector<mpq_class>(k));
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = 0; j < k; ++j) block[i][j] = x[i][j];
        if (determinant(block) == 0) return k;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t mode = in.byte();
    const int n = 1 + mode % 4;
    const int entries = (mode / 4) % 4;  // 0 whole numbers, 1 small fractions, 2 and 3 any members
    const int form = (mode / 16) % 4;    // 1 a zero first pivot, 2 a singular leading 2 x 2, 3 unit upper triangle

    const auto small = [&] { return static_cast<double>(static_cast<std::int8_t>(in.byte())); };
    fuzz::matrix x = fuzz::make_matrix(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double num = entries >= 2 ? in.whole() : small();
            double den = entries == 0 ? 1 : entries == 1 ? small() : in.nonzero_whole();
            if (den == 0) den = 1;
            if (form == 3 && r >= c) {
                num = r == c ? 1 : 0;
                den = 1;
            }
            x.set(r, c, {num, den});
        }
    if (form == 1) x.set(0, 0, {0, x.at(0, 0).denominator});
    if (form == 2 && n >= 2) {
        const double f = small();
        for (int c = 0; c < n; ++c) {
            const ratmat::fraction e = x.at(0, c);
            if (std::fabs(e.numerator * f) < fuzz::exact_limit) x.set(1, c, {e.numerator * f, e.denominator});
        }
    }

    qmatrix exact(n, std::vector<mpq_class>(n));
    std::string what = "invm([";
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const ratmat::fraction e = x.at(r, c);
            exact[r][c] = fuzz::value(e.numerator, e.denominator);
            what += (c == 0 ? (r == 0 ? "" : "; ") : " ") + fuzz::show(e.numerator, e.denominator);
        }
    what += "])";

    model m;
    const qmatrix inverse = m.inverse(exact);
    const std::optional<std::size_t> singular = first_singular_block(exact);
    if (m.why == stop::pivot && singular != m.pivot_column + 1)
        fuzz::fault("%s: the model stops at the pivot of column %zu, but the first singular leading block "
                    "has order %zu", what.c_str(), m.pivot_column, singular.value_or(0));
    if (m.why == stop::none && singular)
        fuzz::fault("%s: the leading block of order %zu is singular, yet the model found no zero pivot",
                    what.c_str(), *singular);

    // The ten matrices of invm, each on storage of exactly its own size.
    fuzz::matrix source = x, copy = x, result = fuzz::make_matrix(n, n);
    std::vector<fuzz::matrix> work;
    for (int i = 0; i < 5; ++i) work.push_back(fuzz::make_matrix(n, n));
    fuzz::matrix augmented = fuzz::make_matrix(n, 2 * n), product = fuzz::make_matrix(n, 2 * n);
    ratmat::rmatrix rs = source.record(), rc = copy.record(), rr = result.record();
    ratmat::rmatrix rw[5] = {work[0].record(), work[1].record(), work[2].record(), work[3].record(),
                             work[4].record()};
    ratmat::rmatrix ra = augmented.record(), rp = product.record();
    const fuzz::outcome run = fuzz::guarded(
        [&] { ratmat::invm(&rs, &rc, &rr, &rw[0], &rw[1], &rw[2], &rw[3], &rw[4], &ra, &rp); });

    if (m.why == stop::pivot) {
        fuzz::expect_failure(what.c_str(), run, fuzz::pivot_text);
        return 0;
    }
    if (m.why == stop::too_large) {
        fuzz::expect_failure(what.c_str(), run, fuzz::too_large_text(m.failed_in));
        return 0;
    }
    fuzz::expect_return(what.c_str(), run);
    if (copy.data != x.data) fuzz::fault("%s changed the copy", what.c_str());

    qmatrix got(n, std::vector<mpq_class>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const ratmat::fraction e = result.at(r, c);
            if (!fuzz::normal_form(e.numerator, e.denominator))
                fuzz::fault("%s: entry (%d, %d) is %s, not in normal form", what.c_str(), r, c,
                            fuzz::show(e.numerator, e.denominator).c_str());
            got[r][c] = fuzz::value(e.numerator, e.denominator);
            if (got[r][c] != inverse[r][c])
                fuzz::fault("%s: entry (%d, %d) is %s, the exact inverse has %s", what.c_str(), r, c,
                            fuzz::show(e.numerator, e.denominator).c_str(), inverse[r][c].get_str().c_str());
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            mpq_class s = 0;
            for (int k = 0; k < n; ++k) s += exact[i][k] * got[k][j];
            if (s != (i == j ? 1 : 0))
                fuzz::fault("%s: X inv(X) has %s at (%d, %d)", what.c_str(), s.get_str().c_str(), i, j);
        }
    return 0;
}
