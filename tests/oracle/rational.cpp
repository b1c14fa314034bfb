/*
 * Converts the model's fractions to GMP rationals, whose size has no fixed limit, so that the
 * comparisons with 0 and 1 are exact. first_singular_block calls determinant on growing leading
 * blocks; product and is_identity together can test an inverse.
 */
#include "rational.hpp"

#include <utility>

namespace oracle {

mpq_class rational(const Frac& f) {
    // The value goes through decimal text because GMP's integers have no constructor from
    // __int128; a fresh Whole drops the sign of a zero.
    mpq_class q(mpz_class(decimal(Whole{f.n.v})), mpz_class(decimal(Whole{f.d.v})));
    q.canonicalize();
    return q;
}

Q rationals(const Mat& m) {
    Q q(static_cast<std::size_t>(m.rows), std::vector<mpq_class>(static_cast<std::size_t>(m.cols)));
    for (int i = 0; i < m.rows; ++i)
        for (int j = 0; j < m.cols; ++j)
            q[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = rational(m.at(i, j));
    return q;
}

// Takes the matrix by value because elimination overwrites it.
mpq_class determinant(Q a, std::size_t k) {
    mpq_class d = 1;
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t p = c;
        while (p < k && a[p][c] == 0) ++p;
        if (p == k) return 0;
        if (p != c) {
            std::swap(a[p], a[c]);
            d = -d;
        }
        d *= a[c][c];
        for (std::size_t r = c + 1; r < k; ++r) {
            const mpq_class f = a[r][c] / a[c][c];
            for (std::size_t j = c; j < k; ++j) a[r][j] -= f * a[c][j];
        }
    }
    return d;
}

std::optional<std::size_t> first_singular_block(const Q& x) {
    // Going up from 1, the first hit is the smallest order.
    for (std::size_t k = 1; k <= x.size(); ++k)
        if (determinant(x, k) == 0) return k;
    return std::nullopt;
}

Q product(const Q& a, const Q& b) {
    Q c(a.size(), std::vector<mpq_class>(b[0].size(), 0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b[0].size(); ++j)
            for (std::size_t k = 0; k < b.size(); ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

bool is_identity(const Q& a) {
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a[i].size(); ++j)
            if (a[i][j] != (i == j ? 1 : 0)) return false;
    return true;
}

}  // namespace oracle
