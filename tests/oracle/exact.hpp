#pragma once
// The exact model (model.hpp) on whole numbers of up to 127 bits, as the
// screens of the programs hold them: the normal form, the sum, the
// elementwise operations, the product and the inverse by elimination. A
// value that needs more bits than that, or an operand member that no double
// holds (the library stores none), ends in OutOfRange: this face cannot say
// what it gives.

#include <string>
#include <vector>

namespace oracle {

__extension__ typedef __int128 wide;

// A whole number, with the sign that a zero would carry in doubles.
struct Whole {
    wide v = 0;
    bool negative_zero = false;
};

struct Frac {
    Whole n{0};
    Whole d{1};
};

Frac frac(long long n, long long d);
// A whole double below 2^127 in magnitude, exactly, with its zero's sign.
Whole whole(double x);
double to_double(const Whole& w);
std::string decimal(const Whole& w);
wide gcd(wide a, wide b);
// Whether a double holds x exactly: at most 53 significant bits.
bool held(wide x);

struct Mat {
    int rows = 0;
    int cols = 0;
    std::vector<Frac> e;
    Mat() = default;
    Mat(int r, int c) : rows(r), cols(c), e(static_cast<std::size_t>(r * c)) {}
    Frac& at(int r, int c) { return e[static_cast<std::size_t>(r * cols + c)]; }
    const Frac& at(int r, int c) const { return e[static_cast<std::size_t>(r * cols + c)]; }
};

struct ZeroPivot {  // the elimination met a zero pivot
    int column = 0;
};
struct ValueTooLarge {  // a normalised member that no double holds
    const char* routine = "";  // the routine the value arose in, as it names itself
};
struct OutOfRange {};  // a product or sum wider than the model's 127 bits

// The operations of the model. Notes when any product or sum formed on the
// way exceeds 2^53 in magnitude, where doubles would no longer have held it.
class Arith {
public:
    bool beyond_double = false;

    // The normal form of an exact pair: equal members, the common factors
    // of the table, the sign, the zero; where a double does not hold a
    // member, the rest of the common factor too; ValueTooLarge, naming
    // routine, where one is still not held.
    Frac reducef(Frac f, const char* routine = "reducef");
    Frac addf(Frac a, Frac b);
    // One entry of addm, subm and smulm: cross-multiplied (scaled by the
    // unreduced k), then normalised.
    Frac sum(Frac x, Frac y);
    Frac difference(Frac x, Frac y);
    Frac scaled(Frac k, Frac x);
    // One entry of mulm: a running sum from 0/1 through addf.
    Frac dot(const std::vector<Frac>& left, const std::vector<Frac>& right);

    Mat addm(const Mat& a, const Mat& b);
    Mat subm(const Mat& a, const Mat& b);
    Mat smulm(Frac k, const Mat& a);
    Mat mulm(const Mat& a, const Mat& b);
    static Mat transpose(const Mat& a);
    static Mat identity(int n);
    static Mat zero(int rows, int cols);

    // The inverse by the elimination of the library, step by step; throws
    // ZeroPivot or ValueTooLarge where the library stops.
    Mat invm(const Mat& x);
};

}  // namespace oracle
