#pragma once
// The library's routines computed exactly in GMP, without bounds, under the
// exactness rule: each stored result is the normal form of the exact result
// (the table's common primes out, denominator positive, zero over 1 keeping
// its sign, equal members as 1/1), kept as it is where a double holds both
// members, else with the rest of the common factor out too, else a failure.
// Members that are not whole or not finite take the plain double steps.
// Same signatures as the library; independent of it. A failure is thrown.

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

#include <string>

namespace rmtest::gmp {

using ratmat::fraction;
using ratmat::rmatrix;

// "value too large for exact arithmetic", in the routine named.
struct too_large {
    std::string routine;
};
// The pivot stop.
struct zero_pivot {};

fraction reducef(double n, double d);
fraction addf(fraction a, fraction b);
void addm(const rmatrix* a, const rmatrix* b, rmatrix* c);
void subm(const rmatrix* a, const rmatrix* b, rmatrix* c);
void smulm(double kn, double kd, const rmatrix* a, rmatrix* b);
void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c);
void elimdown(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
              rmatrix* target);
void elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
            rmatrix* target);
void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
          rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work);

}  // namespace rmtest::gmp
