#pragma once
// The matrix record and its display.

#include <cstdint>

namespace ratmat {

// A matrix of fractions over caller-owned storage: rows x (width / 2) entries,
// row-major, each entry a numerator followed by its denominator.
struct rmatrix {
    std::int32_t rows;
    std::int32_t width;  // doubles per row: twice the number of columns
    double* data;
};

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
