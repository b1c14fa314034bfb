// Fractions and a product of matrices through the installed headers.
#include "demo.hpp"

#include <cstdio>

#include <ratmat/ratmat.hpp>

using namespace ratmat;

void demo() {
    const fraction r = reducef(6, -4);
    std::printf("reducef(6, -4) = %.0f/%.0f\n", r.numerator, r.denominator);
    const fraction s = addf({1, 6}, {1, 3});
    std::printf("1/6 + 1/3 = %.0f/%.0f\n", s.numerator, s.denominator);

    // Each 2 by 4 array is read as 2 by 2 fractions, numerator and denominator side by side: a
    // holds 1/2, 1/3, 0/1 and 2/1. That makes the two shapes fit for a product.
    double a[] = {1, 2, 1, 3, 0, 1, 2, 1};
    double b[] = {2, 1, 0, 1, 3, 1, -1, 4};
    double c[8];
    const rmatrix ma{2, 4, a};
    const rmatrix mb{2, 4, b};
    rmatrix mc{2, 4, c};
    mulm(&ma, &mb, &mc);
    std::printf("A B =");
    printm<style::fraction>(&mc);
}
