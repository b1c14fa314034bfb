#include <ratmat/detail/layout.hpp>

namespace ratmat::detail {

bool apart(const rmatrix* const* all, int count, int rows) {
    const std::less<const double*> before;
    const double* begin[10];
    const double* end[10];
    for (int i = 0; i < count; ++i) {
        begin[i] = all[i]->data;
        end[i] = all[i]->data + static_cast<std::ptrdiff_t>(rows) * all[i]->width;
    }
    for (int i = 0; i < count; ++i)
        for (int k = i + 1; k < count; ++k)
            if (before(begin[i], end[k]) && before(begin[k], end[i])) return false;
    return true;
}

}  // namespace ratmat::detail
