#include <ratmat/detail/layout.hpp>

namespace ratmat::detail {

// Ordered by where they begin, nonempty ranges are apart exactly when each
// begins at or after the end of every one before it.
bool apart(const rmatrix* const* all, int count, int rows) {
    const std::less<const double*> before;
    const double* begin[10];
    const double* end[10];
    for (int i = 0; i < count; ++i) {
        const double* b = all[i]->data;
        const double* e = b + static_cast<std::ptrdiff_t>(rows) * all[i]->width;
        int k = i;
        for (; k > 0 && before(b, begin[k - 1]); --k) {
            begin[k] = begin[k - 1];
            end[k] = end[k - 1];
        }
        begin[k] = b;
        end[k] = e;
    }
    const double* reach = count > 0 ? end[0] : nullptr;
    for (int i = 1; i < count; ++i) {
        if (before(begin[i], reach)) return false;
        if (before(reach, end[i])) reach = end[i];
    }
    return true;
}

}  // namespace ratmat::detail
