#pragma once
// The normal form of a pair of doubles, its rules taken literally in double
// precision: equal members, the walk over the table with its stop test after
// each divisibility test, then the sign and the zero.

namespace oracle {

struct pair {
    double numerator;
    double denominator;
};

pair walk(double n, double d);

}  // namespace oracle
