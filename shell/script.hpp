#pragma once
// The description of one identity: its matrices and the steps of its screens.
//
// A description is plain constant data. The demonstration engine (demo.hpp)
// reserves the matrices, draws the random inputs, and then carries out the
// steps in order. A step that shows a matrix prints its label first, then
// performs its computation, then prints the matrix.

#include <cstdint>
#include <span>

namespace shell {

// A matrix of a description, numbered from 0 in the order of its enumeration.
using slot = std::uint8_t;
inline constexpr slot nil = 0xFF;

// The library call behind a computation.
enum class calc : std::uint8_t {
    none,
    zero,       // zerom(z)
    copy,       // copym(x, z)
    add,        // addm(x, y, z)
    sub,        // subm(x, y, z)
    smul,       // smulm(k, x, z)
    mul,        // mulm(x, y, z)
    transpose,  // transpose(x, z)
    inverse,    // invm(x, y, z, work matrices of the description)
};

struct operation {
    calc what = calc::none;
    slot x = nil;
    slot y = nil;
    slot z = nil;  // the result
};

enum class verb : std::uint8_t {
    clear,  // clearscreen
    pause,  // one character read
    kline,  // the value of k and its label
    row,    // label, computation, matrix: each where given
};

struct step {
    verb what = verb::row;
    bool newline = false;  // a line break printed before the label's blanks
    int blanks = 0;
    const char* label = nullptr;
    operation op{};
    slot shown = nil;
};

// The work matrices of invm, in its argument order. The augmented and the
// work matrix have twice the columns of the source.
struct invwork {
    slot transform = nil;
    slot elementary = nil;
    slot previous = nil;
    slot scratch = nil;
    slot saved = nil;
    slot augmented = nil;
    slot work = nil;
};

// A random input matrix and its name, as the screens label it.
struct input {
    slot matrix = nil;
    const char* name = nullptr;
};

// A matrix as the screens name it and as mathematics writes it, in the
// notation of maths.hpp ("transpose(A + B)", "(A + B)^T").
struct name {
    slot matrix = nil;
    const char* text = nullptr;
    const char* maths = nullptr;
};

// The title and underline of the help screen.
struct heading {
    int indent;         // blanks before the title and before the asterisks
    const char* title;  // padded with blanks to 50 characters
    int stars;          // asterisks of the underline
    int trailing;       // blanks after the asterisks
};

struct identity {
    const char* statement;         // the identity, as --help and the manual write it
    const char* maths;             // the same in the notation of maths.hpp
    heading help;
    const char* sized;             // the size line before its range, e.g. "mA :"
    slot matrices;                 // how many matrices the description uses
    std::span<const input> inputs;  // random matrices, filled in this order
    bool scalar;                   // a random k, drawn before the inputs
    invwork work;
    std::span<const name> names;   // every matrix shown or inverted
    std::span<const step> steps;
};

// The name of matrix m of a description; an empty one where it has none.
constexpr name nameof(const identity& id, slot m) {
    for (const name& n : id.names)
        if (n.matrix == m) return n;
    return {m, "", ""};
}

// Doubles in a row of matrix i of a description whose matrices have the
// given columns: two a fraction; the augmented and the work matrix of invm
// have twice the columns.
constexpr int width(const identity& id, slot i, int columns) {
    const bool wide = i == id.work.augmented || i == id.work.work;
    return 2 * (wide ? 2 * columns : columns);
}

// The doubles that all the matrices of a description take at rows x columns.
constexpr int storage(const identity& id, int rows, int columns) {
    int doubles = 0;
    for (slot i = 0; i < id.matrices; ++i) doubles += rows * width(id, i, columns);
    return doubles;
}

// The room of one demonstration: at most this many matrices, of this many
// doubles in all. It is enough for sixteen matrices of order 5, two of them
// twice as wide (invm's augmented and work matrices).
inline constexpr int most_matrices = 16;
inline constexpr int most_doubles = 14 * 5 * 10 + 2 * 5 * 20;

// The description fits that room at rows x columns.
constexpr bool fits(const identity& id, int rows, int columns) {
    return id.matrices <= most_matrices && storage(id, rows, columns) <= most_doubles;
}

// The vocabulary of the step tables.
namespace script {

struct newline_t {};
inline constexpr newline_t newline{};
struct scalar_t {};
inline constexpr scalar_t k{};

inline constexpr step clear{.what = verb::clear};
inline constexpr step pause{.what = verb::pause};
inline constexpr step kline{.what = verb::kline};

constexpr operation zero(slot m) { return {calc::zero, nil, nil, m}; }
constexpr operation copy(slot from, slot to) { return {calc::copy, from, nil, to}; }
constexpr operation add(slot x, slot y, slot z) { return {calc::add, x, y, z}; }
constexpr operation sub(slot x, slot y, slot z) { return {calc::sub, x, y, z}; }
constexpr operation smul(scalar_t, slot x, slot z) { return {calc::smul, x, nil, z}; }
constexpr operation mul(slot x, slot y, slot z) { return {calc::mul, x, y, z}; }
constexpr operation transpose(slot from, slot to) { return {calc::transpose, from, nil, to}; }
// invm(source, copy, result): the source is overwritten, the copy only read.
constexpr operation inverse(slot source, slot copy, slot result) {
    return {calc::inverse, source, copy, result};
}

// A computation with no label and nothing shown.
constexpr step run(operation op) { return {.op = op}; }

// A label right-aligned to a column: the blanks before its text make blanks
// and text, without the text's line breaks, end at that column.
struct aligned {
    int blanks;
    const char* text;
};

constexpr aligned right(int column, const char* text) {
    int width = 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '\n') ++width;
    if (width > column) throw "a label wider than its column";  // stops the compilation
    return {column - width, text};
}

// A label, then the matrix m.
constexpr step show(int blanks, const char* label, slot m) {
    return {.blanks = blanks, .label = label, .shown = m};
}
// A label, then the computation, then its result.
constexpr step show(int blanks, const char* label, operation op) {
    return {.blanks = blanks, .label = label, .op = op, .shown = op.z};
}
// The same, with a line break before the label's blanks.
constexpr step show(newline_t, int blanks, const char* label, operation op) {
    return {.newline = true, .blanks = blanks, .label = label, .op = op, .shown = op.z};
}

// The same with an aligned label.
constexpr step show(aligned label, slot m) { return show(label.blanks, label.text, m); }
constexpr step show(aligned label, operation op) { return show(label.blanks, label.text, op); }
constexpr step show(newline_t, aligned label, operation op) {
    return show(newline, label.blanks, label.text, op);
}

}  // namespace script
}  // namespace shell
