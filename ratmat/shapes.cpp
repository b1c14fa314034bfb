/*
 * Vets operands before a product, an inverse or a pass: a mismatch ends in fail, which does not
 * come back, so a caller receives a shape only for matrices that passed. Widths count doubles, two
 * to a fraction, so an n by n matrix has width 2n.
 */
#include <ratmat/detail/shapes.hpp>

#include <cstdio>

#include <ratmat/detail/layout.hpp>
#include <ratmat/failure.hpp>

namespace ratmat::detail {

namespace {

bool shaped(const rmatrix* m, int rows, int width) { return m->rows == rows && m->width == width; }

// "\n routine() error - what", then the failure path.
[[noreturn]] void refuse(const char* routine, const char* what) {
    char message[96];
    std::snprintf(message, sizeof message, "\n %s() error - %s", routine, what);
    fail(message);
}

}  // namespace

product_shape check_product(const rmatrix* a, const rmatrix* b, const rmatrix* c) {
    const int rows = a->rows, inner = a->width / 2, columns = b->width / 2;
    // Spare rows of b are allowed: with 2 columns in a and 3 rows in b, the product takes only the
    // first two rows of b.
    if (inner > b->rows) fail("\n mulm() error - left matrix cols must <= right matrix rows");
    if (c->rows < rows || c->width / 2 < columns) fail("\n mulm() error - result matrix smaller than the product");
    // Only the rows the product uses are compared, so the spare rows of b and c do not count.
    if (overlaps(c, rows, a, rows) || overlaps(c, rows, b, inner))
        fail("\n mulm() error - result matrix on an operand's storage");
    return {rows, inner, columns};
}

inverse_shape check_inverse(const inverse_matrices& all, const char* routine) {
    const int n = all.source->rows;
    if (n < 0 || all.source->width != 2 * n) refuse(routine, "matrix must be square");
    const rmatrix* const ten[10] = {all.source,   all.copy,    all.result, all.transform, all.elementary,
                                    all.previous, all.scratch, all.saved,  all.augmented, all.work};
    // Entries 1 to 7 are the n by n ones; the last two are twice as wide and tested below.
    for (int i = 1; i < 8; ++i)
        if (!shaped(ten[i], n, 2 * n)) refuse(routine, "matrices different sizes");
    if (!shaped(all.augmented, n, 4 * n) || !shaped(all.work, n, 4 * n)) refuse(routine, "matrices different sizes");
    // Comes after the size checks, so n is by now the row count of all ten.
    if (!apart(ten, 10, n)) refuse(routine, "matrices share storage");
    return inverse_shape(n);
}

pass_shape check_pass(const pass_matrices& pass, const char* routine) {
    const int n = pass.target->rows;
    if (n < 0 || pass.target->width != 2 * n) refuse(routine, "matrix must be square");
    for (const rmatrix* m : {pass.transform, pass.elementary, pass.previous, pass.scratch, pass.saved})
        if (!shaped(m, n, 2 * n)) refuse(routine, "matrices different sizes");
    return pass_shape(n);
}

}  // namespace ratmat::detail
