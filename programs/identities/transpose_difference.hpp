/*
 * Demonstrates on screen that transposing a difference gives the difference of the transposes. The
 * steps reach the two sides by separate routes, TS from S and R from TA and TB, then subtract them
 * into D. Results stay in their slots, so later screens show them without computing them again.
 */
#pragma once
// transpose(A - B) = transpose(A) - transpose(B)

#include <shell/script.hpp>

namespace identities {
namespace transpose_difference_table {

using namespace shell::script;

// Every label ends at column 60.
inline constexpr int column = 60;

// count must stay last: its value, 8, becomes .matrices below.
enum : shell::slot { A, B, S, TA, TB, TS, R, D, count };

inline constexpr shell::input inputs[] = {{A, "A"}, {B, "B"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {B, "B", "B"},
    {S, "A - B", "A - B"},
    {TA, "transpose(A)", "A^T"},
    {TB, "transpose(B)", "B^T"},
    {TS, "transpose(A - B)", "(A - B)^T"},
    {R, "transpose(A) - transpose(B)", "A^T - B^T"},
    {D, "transpose(A - B) - (transpose(A) - transpose(B))", "(A - B)^T - (A^T - B^T)"},
};

// A slot shown without an operation must have been filled by an earlier step, as S is before its
// second showing. Padding depends on the label's length: "A - B :" has 7 characters and gets 53
// blanks, "A - B  :" has 8 and gets 52.
inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :\n"), A),
    show(right(column, "B :\n"), B),
    show(right(column, "A - B :\n"), sub(A, B, S)),
    pause,
    clear,
    show(right(column, "A - B  :\n"), S),
    show(right(column, "transpose(A - B) :\n"), transpose(S, TS)),
    pause,
    clear,
    show(right(column, "A  :\n"), A),
    show(right(column, "transpose(A) :\n"), transpose(A, TA)),
    pause,
    clear,
    show(right(column, "B  :\n"), B),
    show(right(column, "transpose(B) :\n"), transpose(B, TB)),
    pause,
    clear,
    show(right(column, "transpose(A) :\n"), TA),
    show(right(column, "transpose(B) :\n"), TB),
    show(right(column, "transpose(A) - transpose(B) :\n"), sub(TA, TB, R)),
    pause,
    clear,
    show(right(column, "transpose(A - B) :\n"), TS),
    show(right(column, "transpose(A) - transpose(B) :\n"), R),
    show(right(column, "transpose(A - B) - (transpose(A) - transpose(B)) :\n"), sub(TS, R, D)),
};

// The 48 matches the help title's length. No step inverts a matrix, so .work is empty.
inline constexpr shell::identity transpose_difference{
    .statement = "transpose(A - B) = transpose(A) - transpose(B)",
    .maths = "(A - B)^T = A^T - B^T",
    .help = {1, "transpose(A - B) = (transpose(A) - transpose(B))", 48, 0},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace transpose_difference_table

using transpose_difference_table::transpose_difference;

}  // namespace identities
