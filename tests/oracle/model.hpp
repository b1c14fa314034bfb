#pragma once
// The exact model of the library: its routines computed exactly in GMP,
// without bounds, under the exactness rule. Each stored result is the normal
// form of the exact result (the table's common primes out, denominator
// positive, zero over 1 keeping its sign, equal members as 1/1), kept as it
// is where a double holds both members, else with the rest of the common
// factor out too, else a failure. Members that are not whole or not finite
// take the plain double steps (the walk). Matrices are records of the
// library's layout over storage of the caller's; every routine leaves every
// matrix it touches as the library's reference does, work matrices included.
// Independent of the library: oracle::pair is a fraction, record a matrix.

#include <gmpxx.h>

#include <cstdint>

#include "walk.hpp"

namespace oracle::model {

using fraction = pair;

// rows x (width / 2) entries, row-major, each a numerator then a denominator.
struct record {
    std::int32_t rows;
    std::int32_t width;
    double* data;
};

// "value too large for exact arithmetic", in the routine named (as it names
// itself).
struct too_large {
    const char* routine;
};
// The pivot stop, at a column of the forward pass.
struct zero_pivot {
    int column;
};

// Where given, told whether a product or sum formed on the way exceeded 2^53
// in magnitude, where doubles would no longer have held it.
struct watch {
    bool beyond_double = false;
};

// An exact whole number, with the sign a zero of its value has in IEEE
// arithmetic (rounding to nearest).
struct whole {
    mpz_class v;
    bool minus_zero = false;
};
whole of(double x);  // x whole and finite

// The exactness rule on the exact pair n/d: its normal form, both members
// held; too_large, naming routine, where that cannot be.
struct exact_pair {
    whole n, d;
};
exact_pair normal(whole n, whole d, const char* routine);
double to_double(const whole& w);  // w held

fraction reducef(double n, double d);
fraction addf(fraction a, fraction b, watch* w = nullptr);
// One entry of addm (sign +1) or subm (sign -1), one of smulm.
fraction combine(fraction a, fraction b, int sign, const char* routine, watch* w = nullptr);
fraction scaled(fraction a, double kn, double kd, watch* w = nullptr);

void addm(const record* a, const record* b, record* c, watch* w = nullptr);
void subm(const record* a, const record* b, record* c, watch* w = nullptr);
void smulm(double kn, double kd, const record* a, record* b, watch* w = nullptr);
void mulm(const record* a, const record* b, record* c, watch* w = nullptr);
void elimdown(record* transform, record* elementary, record* previous, record* scratch, record* saved,
              record* target, watch* w = nullptr);
void elimup(record* transform, record* elementary, record* previous, record* scratch, record* saved,
            record* target, watch* w = nullptr);
void invm(record* source, const record* copy, record* result, record* transform, record* elementary,
          record* previous, record* scratch, record* saved, record* augmented, record* work, watch* w = nullptr);

}  // namespace oracle::model
