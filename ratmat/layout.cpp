#include <ratmat/detail/layout.hpp>

#include <cstdint>

namespace ratmat::detail {

// Ordered by where they begin, nonempty ranges are apart exactly when each
// begins at or after the end of the one before it. (As addresses: the
// matrices need not lie in one array.) The order is found by insertion, which
// costs little where the matrices lie in about the order they are given.
bool apart(const rmatrix* const* all, int count, int rows) {
    struct range {
        std::uintptr_t begin, end;
    };
    range sorted[10];
    for (int i = 0; i < count; ++i) {
        const double* data = all[i]->data;
        const range r{reinterpret_cast<std::uintptr_t>(data),
                      reinterpret_cast<std::uintptr_t>(data + static_cast<std::ptrdiff_t>(rows) * all[i]->width)};
        int k = i;
        for (; k > 0 && r.begin < sorted[k - 1].begin; --k) sorted[k] = sorted[k - 1];
        sorted[k] = r;
    }
    for (int i = 1; i < count; ++i)
        if (sorted[i].begin < sorted[i - 1].end) return false;
    return true;
}

}  // namespace ratmat::detail
