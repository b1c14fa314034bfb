#include <ratmat/matrix.hpp>

#include <cstdio>

namespace ratmat {

namespace {
constexpr const char* entry_format(style s) {
    return s == style::fraction ? " %6.0lf/%-6.0lf" : " %6.0lf";
}
}  // namespace

template <style S>
void printm(const rmatrix* m) {
    for (int i = 0; i < m->rows; ++i) {
        std::printf("\n");
        const double* row = m->data + static_cast<std::ptrdiff_t>(i) * m->width;
        for (int j = 0; j < m->width; j += 2) {
            if constexpr (S == style::fraction)
                std::printf(entry_format(S), row[j], row[j + 1]);
            else
                std::printf(entry_format(S), row[j]);
        }
    }
    std::printf("\n");
}

template void printm<style::integer>(const rmatrix*);
template void printm<style::fraction>(const rmatrix*);

void clearscreen() {
    std::printf("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
}

}  // namespace ratmat
