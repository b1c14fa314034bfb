// mulm at every magnitude.
//
// Preconditions (mulm_applies): the shape mulm checked (the result on
// storage of its own), not negative, both operands in range (whole, finite
// members and nonzero denominators).
// Why it equals the reference: the running sum of addf is in normal form
// after every step and never a negative zero, so a term with a zero factor
// leaves it as it is and its first other term becomes the sum as it stands;
// every other term and sum is what the reference's settle step gives
// (detail/fast.hpp), and the terms of each entry are added in the order of k.
// A term of a unit 1/1 or -1/1 of the left operand with an entry of a
// settled right operand is that entry as it stands or negated, and so is one
// of a unit of the right operand with an entry of a settled left one beyond
// the 64-bit path (running_sum::add_product, detail::unit_term).
// The running sums of a row are kept for a block of its columns at a time.
// Rows whose terms are all whole numbers over 1 take plain multiply-adds in
// doubles: see whole_row.

#include <algorithm>
#include <cmath>

#include <ratmat/detail/fast.hpp>
#include <ratmat/detail/fast_routines.hpp>

namespace ratmat::fast {

std::optional<product_operands> mulm_applies(const rmatrix* a, const rmatrix* b,
                                                  const detail::product_shape& shape) {
    const int rows = shape.rows(), inner = shape.inner(), columns = shape.columns();
    if (rows < 0 || inner < 0 || columns < 0) return std::nullopt;
    auto left = in_range::check(a, rows, inner);
    if (!left) return std::nullopt;
    auto right = in_range::check(b, inner, columns);
    if (!right) return std::nullopt;
    return product_operands{*left, *right};
}

namespace {

// The running sums of a row are kept for this many columns at a time (1.3 KB
// of them on the stack). Measured on the growth family's inverses of orders 64
// and 72, whose products have 128 and 144 columns: blocks of 8 took 13 to 16 %
// longer, of 16 up to 6 %, of 64 and 128 up to 4 % less, on a busy machine.
constexpr int block = 32;

// Every denominator of the count entries from row is 1.
bool over_one(const double* row, int count) {
    for (int j = 0; j < count; ++j)
        if (row[2 * j + 1] != 1) return false;
    return true;
}

// Row i of a product of whole numbers over 1 into out: every term and running
// sum is a whole number over 1, which is its normal form as it stands. In
// doubles each product and each sum is exact while it stays below 2^53, where
// a double holds every whole number, and a zero sum stays +0 as the
// reference's does (it starts so, and x + (-x) and +0 + -0 are +0). False
// where a term or a sum reaches 2^53: the row then takes the way of the
// other rows, which applies the exactness rule to it.
bool whole_row(const double* left, int inner, const rmatrix* b, int columns, double* out) {
    for (int j = 0; j < columns; ++j) out[2 * j] = 0.0;
    double most = 0;
    for (int k = 0; k < inner; ++k) {
        const double ln = left[2 * k];
        const double* right = entryat(b, k, 0);
        for (int j = 0; j < columns; ++j) {
            const double t = ln * right[2 * j];
            const double s = out[2 * j] + t;
            out[2 * j] = s;
            most = std::max(most, std::max(std::fabs(t), std::fabs(s)));
        }
    }
    if (!(most < static_cast<double>(detail::held_limit))) return false;
    for (int j = 0; j < columns; ++j) out[2 * j + 1] = 1.0;
    return true;
}

// The product, A and B telling what is known of the operands' entries.
template <detail::known A, detail::known B>
void product(const in_range& a, const in_range& b, rmatrix* result, detail::smooth_memo& memo) {
    const int rows = a.rows(), inner = a.cols(), columns = b.cols();
    // The records as given: not changed by the entries stored through them.
    const rmatrix am = *a.matrix(), bmatrix = *b.matrix();
    rmatrix cm = *result;
    const rmatrix* bm = &bmatrix;
    rmatrix* c = &cm;
    bool right_over_one = true;
    for (int k = 0; k < inner && right_over_one; ++k) right_over_one = over_one(entryat(bm, k, 0), columns);
    for (int i = 0; i < rows; ++i) {
        const double* left = entryat(&am, i, 0);
        double* out = entryat(c, i, 0);
        if (right_over_one && over_one(left, inner) && whole_row(left, inner, bm, columns, out)) continue;
        // The running sums of a block of columns at a time.
        for (int first = 0; first < columns; first += block) {
            const int count = columns - first < block ? columns - first : block;
            detail::running_sum sums[block];
            for (int j = 0; j < count; ++j) sums[j].clear();
            for (int k = 0; k < inner; ++k) {
                if (left[2 * k] == 0) continue;
                const detail::factor l = detail::factor_of({left[2 * k], left[2 * k + 1]});
                const double* right = entryat(bm, k, first);
                for (int j = 0; j < count; ++j) {
                    if (right[2 * j] == 0) continue;
                    sums[j].add_product<A, B>(l, fraction{right[2 * j], right[2 * j + 1]}, memo, "mulm");
                }
            }
            for (int j = 0; j < count; ++j) setfraction(c, i, first + j, sums[j].value());
        }
    }
}

}  // namespace

using detail::known;

settled mulm(const in_range& a, const in_range& b, rmatrix* c, detail::smooth_memo& memo) {
    product<known::in_range, known::in_range>(a, b, c, memo);
    return settled(c, a.rows(), b.cols());
}

settled mulm(const settled& a, const in_range& b, rmatrix* c, detail::smooth_memo& memo) {
    product<known::settled, known::in_range>(a, b, c, memo);
    return settled(c, a.rows(), b.cols());
}

settled mulm(const settled& a, const settled& b, rmatrix* c, detail::smooth_memo& memo) {
    product<known::settled, known::settled>(a, b, c, memo);
    return settled(c, a.rows(), b.cols());
}

}  // namespace ratmat::fast
