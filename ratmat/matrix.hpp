#pragma once
// The matrix record and its display.

#include <cstddef>
#include <cstdint>

#include <ratmat/fraction.hpp>

namespace ratmat {

// A matrix of fractions over caller-owned storage: rows x (width / 2) entries,
// row-major, each entry a numerator followed by its denominator.
struct rmatrix {
    std::int32_t rows;
    std::int32_t width;  // doubles per row: twice the number of columns
    double* data;
};

// Entry (r, c) of m, counted from 0: its numerator, then its denominator.
inline double* entryat(const rmatrix* m, int r, int c) {
    return m->data + static_cast<std::ptrdiff_t>(r) * m->width + 2 * c;
}

// Entry (r, c) of m as a fraction, as stored.
inline fraction fractionat(const rmatrix* m, int r, int c) {
    const double* e = entryat(m, r, c);
    return {e[0], e[1]};
}

// Stores f as entry (r, c) of m.
inline void setfraction(rmatrix* m, int r, int c, fraction f) {
    double* e = entryat(m, r, c);
    e[0] = f.numerator;
    e[1] = f.denominator;
}

// Display styles: numerators only, or numerator/denominator.
enum class style { integer, fraction };

// Prints m in style S, each row on a line of its own.
template <style S>
void printm(const rmatrix* m);

extern template void printm<style::integer>(const rmatrix*);
extern template void printm<style::fraction>(const rmatrix*);

// Scrolls the console by 33 newlines.
void clearscreen();

}  // namespace ratmat
