// printm and clearscreen: the display.

#include <cstdio>

#include <ratmat/detail/fast_routines.hpp>
#include <ratmat/detail/reference.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat {

// Prints through the fast routine, and defines the reference printing that formats every entry
// with printf.
template <style S>
void printm(const rmatrix* m) {
    fast::printm<S>(m);
}

template void printm<style::integer>(const rmatrix*);
template void printm<style::fraction>(const rmatrix*);

template <style S>
void reference::printm(const rmatrix* m) {
    for (int i = 0; i < m->rows; ++i) {
        std::printf("\n");
        // The width counts doubles, two to an entry: a width of 6 gives 3 entries.
        for (int c = 0; c < m->width / 2; ++c) {
            const double* e = entryat(m, i, c);
            if constexpr (S == style::fraction)
                std::printf(" %6.0lf/%-6.0lf", e[0], e[1]);
            else
                std::printf(" %6.0lf", e[0]);
        }
    }
    // Each row starts with its newline, so this one ends the last row; a matrix of no rows prints
    // just this.
    std::printf("\n");
}

template void reference::printm<style::integer>(const rmatrix*);
template void reference::printm<style::fraction>(const rmatrix*);

void clearscreen() { std::printf("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"); }

}  // namespace ratmat
