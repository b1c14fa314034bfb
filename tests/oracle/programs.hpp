#pragma once
// What the programs should do before they compute, worked out independently
// of them: the catalogue of the twenty-two programs, the draws of the C
// library's generator, the sizes and the random inputs of a demonstration.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact.hpp"

namespace oracle {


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

// ---------------------------------------------------------------- inputs

// The random test values of one demonstration, in the order they are drawn.
struct Inputs {
    Dims dims;
    Frac k;  // scalar programs only
    Mat a;   // m in the programs that call it m
    Mat b;   // programs with two inputs
};

Inputs draw_inputs(const Program& p, Dims dims, Draws& draws);

}  // namespace oracle
