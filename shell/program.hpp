#pragma once
// What one program is: its name, its identity, its size rule, the rule of its
// random entries and its display style. Each program's main hands its own
// description to shell::run.

#include <ratmat/matrix.hpp>
#include <shell/script.hpp>

namespace shell {

// One example line of the help screen: the arguments and the size they give.
// An example without arguments is an empty line.
struct example {
    const char* args = nullptr;
    const char* shape = nullptr;
};

// How the size of a demonstration is chosen.
struct sizerule {
    int dimensions;  // 1: the order n of square matrices; 2: rows, then columns
    int low;
    int high;
    // A random dimension: |rndsigned(draw) + plus|, raised to low.
    int draw;
    int plus;
    // The help screen's size line and examples.
    const char* range;         // "2x2 ... 4x4."
    int indent;                // blanks before the first example
    const char* shape_prefix;  // before each example's shape, e.g. "mA "
    example examples[4];
    bool spaced_note;  // an empty line before the distribution line
    // The size arguments as --help names them.
    const char* operands;  // "N", or "ROWS COLUMNS"
};

inline constexpr sizerule square_2_4{
    .dimensions = 1, .low = 2, .high = 4, .draw = 5, .plus = 0,
    .range = "2x2 ... 4x4.", .indent = 11, .shape_prefix = "mA ",
    .examples = {{"2", "2x2"}, {"3", "3x3"}, {"4", "4x4"}, {}},
    .spaced_note = false,
    .operands = "N",
};
inline constexpr sizerule square_2_3{
    .dimensions = 1, .low = 2, .high = 3, .draw = 4, .plus = 0,
    .range = "2x2 ... 3x3.", .indent = 11, .shape_prefix = "mA ",
    .examples = {{"2", "2x2"}, {"3", "3x3"}, {}, {}},
    .spaced_note = false,
    .operands = "N",
};
inline constexpr sizerule square_1_5{
    .dimensions = 1, .low = 1, .high = 5, .draw = 5, .plus = 1,
    .range = "1x1 ... 5x5.", .indent = 5, .shape_prefix = "",
    .examples = {{"2", "2x2"}, {"1", "1x1"}, {"4", "4x4"}, {"5", "5x5"}},
    .spaced_note = true,
    .operands = "N",
};
inline constexpr sizerule rows_columns_1_5{
    .dimensions = 2, .low = 1, .high = 5, .draw = 5, .plus = 1,
    .range = "1x1 ... 5x5.", .indent = 5, .shape_prefix = "",
    .examples = {{"2 3", "2x3"}, {"1 5", "1x5"}, {"4 2", "4x2"}, {"5 5", "5x5"}},
    .spaced_note = true,
    .operands = "ROWS COLUMNS",
};

// Every size rule.
inline constexpr const sizerule* rules[] = {&square_2_4, &square_2_3, &square_1_5, &rows_columns_1_5};

// A bound of rndsigned that may depend on the order n of the matrices.
struct bound {
    int by_order[6];
    constexpr int at(int n) const { return by_order[n]; }
};
constexpr bound fixed(int v) { return {{v, v, v, v, v, v}}; }
// For the orders 2, 3 and 4.
constexpr bound orders(int two, int three, int four) { return {{two, two, two, three, four, four}}; }
// Denominators of whole numbers: 1, without a draw.
inline constexpr bound whole = fixed(0);

// What becomes of an entry whose numerator is drawn 0.
enum class zero_rule {
    none,           // stays 0/1
    diagonal,       // 1 on the main diagonal, 0/1 elsewhere
    one_over_one,   // 1/1
    zero_over_one,  // 0/1, replacing the drawn denominator
};

// Entries of the random input matrices: numerator rndsigned(numerator(n)),
// denominator |rndsigned(denominator(n)) + 1|, or 1 for whole numbers.
struct fill {
    bound numerator;
    bound denominator;
    zero_rule zero;
    constexpr bool whole_numbers() const { return denominator.at(2) == 0; }
};

// The random scalar: numerator rndsigned(numerator) + 1, denominator
// |rndsigned(denominator) + 1|, or 1 when denominator is 0.
struct scalar {
    int numerator = 0;
    int denominator = 0;
};

struct program {
    const char* name;
    const identity* demo;
    const sizerule* size;
    fill entries;
    scalar k = {};  // only where the identity has a scalar
    ratmat::style display;
};

}  // namespace shell
