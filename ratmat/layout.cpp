#include <ratmat/detail/layout.hpp>

#include <functional>

namespace ratmat::detail {

bool overlaps(const rmatrix* x, int x_rows, const rmatrix* y, int y_rows) {
    const std::less<const double*> before;
    const double* x_end = x->data + static_cast<std::ptrdiff_t>(x_rows) * x->width;
    const double* y_end = y->data + static_cast<std::ptrdiff_t>(y_rows) * y->width;
    return before(x->data, y_end) && before(y->data, x_end);
}

}  // namespace ratmat::detail
