// mulm on small entries in 64-bit integers.
//
// Preconditions (mulm_small_applies): the left operand small (whole members
// below 2^63, nonzero denominators), the result on storage of its own, and the
// right operand within the stack tables below. The right operand must be
// small too; the kernel checks that as it loads it, and declines otherwise.
// Why it equals the reference: with small members the running sum of addf is
// in normal form after every step and never a negative zero, so a term with a
// zero factor leaves it as it is, the first other term becomes the sum as it
// stands once normalised, and a unit factor 1/1 or -1/1 times an entry in
// normal form is that entry with its sign (but for -q/q, whose negation is
// 1/1: an operand holding one is taken as not known normal). Every other
// term and sum is formed exactly and normalised by the smooth part of its
// gcd, which is what the walk removes, and by the rest of it where a member
// is not held, as the store step does. The terms of each
// entry are still added in the order of k. A value that is not small in that
// normal form ends the kernel; the reference then forms the whole product again.
// Rows whose terms are all whole numbers over 1 (whole_terms_apply) take plain
// multiply-adds: see whole_row.

#include <bit>

#include <ratmat/detail/kernels.hpp>
#include <ratmat/detail/layout.hpp>
#include <ratmat/detail/small.hpp>

namespace ratmat::kernel {

namespace {

using detail::at;
using detail::to_int;

// Right operands the kernel holds on the stack.
constexpr int most_inner = 64;
constexpr int most_columns = 64;
constexpr int most_right = 1024;

// Both operands whole for row i: every denominator 1 in that row of the left
// operand and in the whole right one.
bool whole_terms_apply(const double* left, int inner, bool right_whole) {
    if (!right_whole) return false;
    for (int k = 0; k < inner; ++k)
        if (left[2 * k + 1] != 1) return false;
    return true;
}

// A whole term or running sum as the store step leaves it over 1: as it
// stands below 2^53, past that while a double holds it.
bool whole_kept(std::int64_t x) {
    const std::uint64_t m = detail::magnitude64(x);
    return m < static_cast<std::uint64_t>(detail::exact_limit) || detail::held(m);
}

// Row i of a whole product: every term and running sum a whole number over
// 1, which is its normal form as it stands; a zero sum stays +0 (it starts
// so, adds zero terms as it is, and x + (-x) is +0). False where a term or
// sum overflows 64 bits or is not kept.
bool whole_row(const double* left, int inner, int columns, const std::int64_t* right_n,
               const std::uint64_t* right_nonzero, std::int64_t* sum_n) {
    for (int j = 0; j < columns; ++j) sum_n[j] = 0;
    for (int k = 0; k < inner; ++k) {
        if (left[2 * k] == 0) continue;
        const std::int64_t ln = to_int(left[2 * k]);
        const std::int64_t* rn_row = right_n + k * columns;
        for (std::uint64_t m = right_nonzero[k]; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            std::int64_t t, s;
            if (__builtin_mul_overflow(ln, rn_row[j], &t) || __builtin_add_overflow(sum_n[j], t, &s) ||
                !detail::fits64(t) || !detail::fits64(s))
                return false;
            // Past 2^53 only: below it every value is kept.
            if (((detail::magnitude64(t) | detail::magnitude64(s)) >> 53) != 0 && (!whole_kept(t) || !whole_kept(s)))
                return false;
            sum_n[j] = s;
        }
    }
    return true;
}

}  // namespace

bool mulm_small_applies(const rmatrix* a, const rmatrix* b, const rmatrix* c, unsigned facts) {
    const int rows = a->rows, inner = a->width / 2, columns = b->width / 2;
    if (rows < 0 || inner < 0 || columns < 0 || inner > most_inner || columns > most_columns ||
        inner * columns > most_right)
        return false;
    if (detail::overlaps(c, rows, a, rows) || detail::overlaps(c, rows, b, inner)) return false;
    return (facts & a_small) == a_small || detail::small_block(a, rows, inner);
}

bool mulm_small(const rmatrix* a, const rmatrix* b, rmatrix* c, unsigned facts, detail::smooth_memo& memo) {
    const int rows = a->rows, inner = a->width / 2, columns = b->width / 2;
    const bool right_small = (facts & b_small) == b_small;
    bool right_normal = (facts & b_normal) == b_normal;
    std::int64_t right_n[most_right], right_d[most_right];
    std::uint64_t right_nonzero[most_inner];
    bool right_whole = true;
    for (int k = 0; k < inner; ++k) {
        const double* x = at(b, k, 0);
        std::uint64_t mask = 0;
        for (int j = 0; j < columns; ++j) {
            if (!right_small && !detail::small_entry(x[2 * j], x[2 * j + 1])) return false;
            right_n[k * columns + j] = to_int(x[2 * j]);
            right_d[k * columns + j] = to_int(x[2 * j + 1]);
            right_normal = right_normal && detail::signs_as_is(right_n[k * columns + j], right_d[k * columns + j]);
            right_whole = right_whole && x[2 * j + 1] == 1;
            if (x[2 * j] != 0) mask |= std::uint64_t{1} << j;
        }
        right_nonzero[k] = mask;
    }
    const bool left_normal = (facts & a_normal) == a_normal;
    const bool left_as_is = (facts & a_signs_as_is) == a_signs_as_is;
    std::int64_t sum_n[most_columns], sum_d[most_columns];
    for (int i = 0; i < rows; ++i) {
        const double* left = at(a, i, 0);
        if (whole_terms_apply(left, inner, right_whole)) {
            if (!whole_row(left, inner, columns, right_n, right_nonzero, sum_n)) return false;
            double* out = at(c, i, 0);
            for (int j = 0; j < columns; ++j) {
                out[2 * j] = static_cast<double>(sum_n[j]);
                out[2 * j + 1] = 1.0;
            }
            continue;
        }
        for (int j = 0; j < columns; ++j) sum_n[j] = 0;
        for (int j = 0; j < columns; ++j) sum_d[j] = 1;
        for (int k = 0; k < inner; ++k) {
            if (left[2 * k] == 0) continue;
            const std::int64_t ln = to_int(left[2 * k]), ld = to_int(left[2 * k + 1]);
            const bool left_shortcut = left_normal && (left_as_is || detail::signs_as_is(ln, ld));
            const std::int64_t* rn_row = right_n + k * columns;
            const std::int64_t* rd_row = right_d + k * columns;
            for (std::uint64_t m = right_nonzero[k]; m != 0; m &= m - 1) {
                const int j = std::countr_zero(m);
                std::int64_t tn, td;
                if (!detail::product_term(ln, ld, rn_row[j], rd_row[j], left_shortcut, right_normal, tn, td, memo) ||
                    !detail::add_term(sum_n[j], sum_d[j], tn, td, memo))
                    return false;
            }
        }
        double* out = at(c, i, 0);
        for (int j = 0; j < columns; ++j) {
            out[2 * j] = static_cast<double>(sum_n[j]);
            out[2 * j + 1] = static_cast<double>(sum_d[j]);
        }
    }
    return true;
}

}  // namespace ratmat::kernel
