#include <ratmat/product.hpp>

#include <functional>

#include <ratmat/exact.hpp>
#include <ratmat/fraction.hpp>

namespace ratmat {

namespace detail {

namespace {

// The product term by term through addf, for entries the integer routine does not take.
void multiply_general(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    const int inner = a->width / 2;
    const int columns = b->width / 2;
    for (int i = 0; i < a->rows; ++i) {
        double* out = c->data + static_cast<std::ptrdiff_t>(i) * c->width;
        for (int j = 0; j < columns; ++j) {
            fraction sum{0.0, 1.0};
            for (int k = 0; k < inner; ++k) {
                const double* left = at(a, i, k);
                const double* right = at(b, k, j);
                const double ln = left[0], ld = left[1], rn = right[0], rd = right[1];
                if (whole(ln) && whole(ld) && whole(rn) && whole(rd)) {
                    product num = times(ln, rn);
                    product den = times(ld, rd);
                    sum = add_exact(sum, num.value, den.value, num.neg0, den.neg0);
                } else {
                    sum = addf(sum, {ln * rn, ld * rd});
                }
            }
            out[2 * j] = sum.numerator;
            out[2 * j + 1] = sum.denominator;
        }
    }
}

// Operands the integer routine holds on the stack.
constexpr int most_inner = 64;
constexpr int most_columns = 64;
constexpr int most_right = 256;

}  // namespace

bool overlaps(const rmatrix* x, int x_rows, const rmatrix* y, int y_rows) {
    const std::less<const double*> before;
    const double* x_end = x->data + static_cast<std::ptrdiff_t>(x_rows) * x->width;
    const double* y_end = y->data + static_cast<std::ptrdiff_t>(y_rows) * y->width;
    return before(x->data, y_end) && before(y->data, x_end);
}

bool small_entries(const rmatrix* m, int rows, int columns) {
    for (int r = 0; r < rows; ++r) {
        const double* x = at(m, r, 0);
        for (int j = 0; j < 2 * columns; j += 2)
            if (!small_pair(x[j], x[j + 1])) return false;
    }
    return true;
}

// With whole members below 2^53 and nonzero denominators, the running sum of
// addf is in normal form after every step and never a negative zero, so: a
// term with a zero factor leaves it as it is, the first other term becomes the
// sum as it stands once normalised, and a unit factor times an entry in normal
// form is that entry with its sign. The terms of each entry are still added
// in the order of k; the entries of a row are formed side by side.
bool multiply(const rmatrix* a, const rmatrix* b, rmatrix* c, unsigned facts) {
    const int rows = a->rows;
    const int inner = a->width / 2;
    const int columns = b->width / 2;
    if (inner > most_inner || columns > most_columns || inner * columns > most_right || rows < 0 ||
        overlaps(c, rows, a, rows) || overlaps(c, rows, b, inner) ||
        (!(facts & a_small) && !small_entries(a, rows, inner))) {
        multiply_general(a, b, c);
        return false;
    }
    std::int64_t right_n[most_right], right_d[most_right];
    std::uint64_t right_nonzero[most_inner];
    for (int k = 0; k < inner; ++k) {
        const double* x = at(b, k, 0);
        std::uint64_t mask = 0;
        for (int j = 0; j < columns; ++j) {
            const double n = x[2 * j], d = x[2 * j + 1];
            if (!(facts & b_small) && !small_pair(n, d)) {
                multiply_general(a, b, c);
                return false;
            }
            right_n[k * columns + j] = to_int(n);
            right_d[k * columns + j] = to_int(d);
            if (n != 0) mask |= std::uint64_t{1} << j;
        }
        right_nonzero[k] = mask;
    }
    const bool left_normal = facts & a_normal;
    const bool right_normal = facts & b_normal;
    std::int64_t sum_n[most_columns], sum_d[most_columns];
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) sum_n[j] = 0;
        for (int j = 0; j < columns; ++j) sum_d[j] = 1;
        const double* left = at(a, i, 0);
        for (int k = 0; k < inner; ++k) {
            if (left[2 * k] == 0) continue;
            const std::int64_t ln = to_int(left[2 * k]), ld = to_int(left[2 * k + 1]);
            const std::int64_t* rn_row = right_n + k * columns;
            const std::int64_t* rd_row = right_d + k * columns;
            for (std::uint64_t m = right_nonzero[k]; m != 0; m &= m - 1) {
                const int j = std::countr_zero(m);
                std::int64_t tn, td;
                product_term(ln, ld, rn_row[j], rd_row[j], left_normal, right_normal, tn, td);
                add_to_sum(sum_n[j], sum_d[j], tn, td);
            }
        }
        double* out = c->data + static_cast<std::ptrdiff_t>(i) * c->width;
        for (int j = 0; j < columns; ++j) {
            out[2 * j] = static_cast<double>(sum_n[j]);
            out[2 * j + 1] = static_cast<double>(sum_d[j]);
        }
    }
    return true;
}

}  // namespace detail

void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) { detail::multiply(a, b, c, 0); }

}  // namespace ratmat
