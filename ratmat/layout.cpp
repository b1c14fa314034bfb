#include <ratmat/detail/layout.hpp>

namespace ratmat::detail {

// Two nonempty ranges share storage exactly when each begins before the
// other ends; every pair is looked at.
bool apart(const rmatrix* const* all, int count, int rows) {
    const std::less<const double*> before;
    const double* begin[10];
    const double* end[10];
    bool shared = false;
    for (int i = 0; i < count; ++i) {
        begin[i] = all[i]->data;
        end[i] = begin[i] + static_cast<std::ptrdiff_t>(rows) * all[i]->width;
        for (int k = 0; k < i; ++k) shared = shared || (before(begin[i], end[k]) && before(begin[k], end[i]));
    }
    return !shared;
}

}  // namespace ratmat::detail
