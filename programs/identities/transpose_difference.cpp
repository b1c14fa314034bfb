// transpose(A - B) = transpose(A) - transpose(B)

#include "identities.hpp"

namespace identities {
namespace {

using namespace shell::script;

// Only A and B are inputs; the steps fill the other slots. count must stay last, since its value,
// 8, is the number of slots before it and goes into .matrices.
enum : shell::slot { A, B, S, TA, TB, TS, R, D, count };

constexpr shell::slot inputs[] = {A, B};

// The number is the count of blanks before the label, chosen to put its colon in column 60: 57 + 3
// for "A :", 10 + 50 for the last one. Screens reuse earlier results, so S must be formed before
// TS, and TS and R before D.
constexpr shell::step steps[] = {
    clear,
    show(57, "A :\n", A),
    show(57, "B :\n", B),
    show(53, "A - B :\n", sub(A, B, S)),
    pause,
    clear,
    show(52, "A - B  :\n", S),
    show(42, "transpose(A - B) :\n", transpose(S, TS)),
    pause,
    clear,
    show(56, "A  :\n", A),
    show(46, "transpose(A) :\n", transpose(A, TA)),
    pause,
    clear,
    show(56, "B  :\n", B),
    show(46, "transpose(B) :\n", transpose(B, TB)),
    pause,
    clear,
    show(46, "transpose(A) :\n", TA),
    show(46, "transpose(B) :\n", TB),
    show(31, "transpose(A) - transpose(B) :\n", sub(TA, TB, R)),
    pause,
    clear,
    show(42, "transpose(A - B) :\n", TS),
    show(31, "transpose(A) - transpose(B) :\n", R),
    show(10, "transpose(A - B) - (transpose(A) - transpose(B)) :\n", sub(TS, R, D)),
};

}  // namespace

const shell::identity transpose_difference{
    .statement = "transpose(A - B) = transpose(A) - transpose(B)",
    .help = {1, "transpose(A - B) = (transpose(A) - transpose(B))", 48, 0},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .steps = steps,
};

}  // namespace identities
