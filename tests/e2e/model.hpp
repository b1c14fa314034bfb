#pragma once
// What the programs should do, worked out independently of them: the catalogue
// of the twenty-two programs, the draws of the C library's generator, and the
// library's arithmetic carried out exactly.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// ---------------------------------------------------------------- catalogue

enum class Identity {
    twice, sum, difference, scalar, product,          // transpose identities
    inverse_transpose, inverse_product,               // inverse identities
    zero_sum, zero_self, zero_negation, zero_product  // zero-matrix identities
};

enum class SizeRule { square_2_4, square_2_3, square_1_5, rows_cols_1_5 };

enum class ZeroRule { none, diagonal, one_over_one, zero_over_one };

struct Program {
    std::string_view name;
    Identity identity;
    bool fraction_entries;  // random inputs are fractions (names ending in q)
    SizeRule rule;

    bool fraction_style() const;  // printm shows numerator/denominator
    int pauses() const;           // pauses within one demonstration
    int screens() const;
    bool inverse() const;
    ZeroRule zero_rule() const;
    int numerator_range(int n) const;    // the argument of rndsigned
    int denominator_range(int n) const;  // 0 when the denominator is 1
    int minimum() const;
    int maximum() const;
};

const std::vector<Program>& programs();
const Program& program(std::string_view name);

// ---------------------------------------------------------------- draws

// The generator as the programs use it. Reseeds the process's own rand():
// only one of these may be drawing at a time.
class Draws {
public:
    explicit Draws(long seed);
    int rndsigned(int n);
};

struct Dims {
    int rows = 0;
    int cols = 0;
    bool operator==(const Dims&) const = default;
};

// The argument as the shell reads it: atoi's grammar, saturating instead of
// overflowing.
long long parse_size(std::string_view word);

// The size given on the command line, if the program takes it from there.
std::optional<Dims> given_size(const Program& p, const std::vector<std::string>& args);

// The size of one cycle: the given one, or drawn.
Dims choose_size(const Program& p, const std::vector<std::string>& args, Draws& draws);

// ---------------------------------------------------------------- arithmetic

__extension__ typedef __int128 wide;

// A whole number held in a double, with the sign that a zero would carry.
struct Whole {
    wide v = 0;
    bool negative_zero = false;
};

struct Frac {
    Whole n{0};
    Whole d{1};
};

Frac frac(long long n, long long d);

struct Mat {
    int rows = 0;
    int cols = 0;
    std::vector<Frac> e;
    Mat() = default;
    Mat(int r, int c) : rows(r), cols(c), e(static_cast<std::size_t>(r * c)) {}
    Frac& at(int r, int c) { return e[static_cast<std::size_t>(r * cols + c)]; }
    const Frac& at(int r, int c) const { return e[static_cast<std::size_t>(r * cols + c)]; }
};

struct ZeroPivot {};      // the elimination met a zero pivot
struct ValueTooLarge {};  // a normalised member stayed at 2^53 or more

// The library's operations, exact in the way the programs compute. It notes
// when any product or sum formed on the way exceeds 2^53 in magnitude, where
// doubles would no longer have held it.
class Arith {
public:
    bool beyond_double = false;

    Whole mul(Whole a, Whole b);
    Whole add(Whole a, Whole b);
    Whole sub(Whole a, Whole b);
    static Whole neg(Whole a);

    Frac reducef(Frac f);
    Frac addf(Frac a, Frac b);

    Mat addm(const Mat& a, const Mat& b);
    Mat subm(const Mat& a, const Mat& b);
    Mat smulm(Frac k, const Mat& a);
    Mat mulm(const Mat& a, const Mat& b);
    static Mat transpose(const Mat& a);
    static Mat identity(int n);
    static Mat zero(int rows, int cols);

    // The inverse by the elimination of the library, step by step.
    Mat invm(const Mat& x);

private:
    void note(const Whole& w);
    Mat elimdown(Mat x);
    Mat elimup(Mat x);
};

// ---------------------------------------------------------------- inputs

// The random test values of one demonstration, in the order they are drawn.
struct Inputs {
    Dims dims;
    Frac k;  // scalar programs only
    Mat a;   // m in the programs that call it m
    Mat b;   // programs with two inputs
};

Inputs draw_inputs(const Program& p, Dims dims, Draws& draws);

std::string decimal(const Whole& w);

}  // namespace e2e
