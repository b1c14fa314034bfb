/*
 * Describes, as constant data, a demonstration that transposing kA gives k times the transpose of
 * A. The steps build each side from A by its own path and end by subtracting the two. Slots carry
 * results from screen to screen, so a matrix has to be computed before a step shows it by slot
 * alone. The short names recur in the sibling headers, hence the inner namespace, from which only
 * the identity is exported.
 */
#pragma once
// transpose(kA) = k transpose(A)

#include <shell/script.hpp>

namespace identities {
namespace transpose_scalar_table {

using namespace shell::script;

// Every label ends at column 60, and so does the k line (the shell's).
inline constexpr int column = 60;

// Values start at 0, so count must stay last: here it is 6, which becomes the identity's matrices.
enum : shell::slot { A, KA, TA, TKA, KTA, D, count };

inline constexpr shell::input inputs[] = {{A, "A"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {KA, "kA", "kA"},
    {TA, "transpose(A)", "A^T"},
    {TKA, "transpose(kA)", "(kA)^T"},
    {KTA, "k transpose(A)", "kA^T"},
    {D, "transpose(kA) - (k transpose(A))", "(kA)^T - kA^T"},
};

// An operation's last argument is the slot it fills: smul writes KA, which the next transpose
// reads.
inline constexpr shell::step steps[] = {
    clear,
    kline,
    show(right(column, "A :\n"), A),
    show(right(column, "kA :\n"), smul(k, A, KA)),
    show(right(column, "transpose(kA) :\n"), transpose(KA, TKA)),
    pause,
    clear,
    kline,
    show(right(column, "A :\n"), A),
    show(right(column, "transpose(A) :\n"), transpose(A, TA)),
    show(right(column, "k transpose(A) :\n"), smul(k, TA, KTA)),
    pause,
    clear,
    show(right(column, "transpose(kA) :\n"), TKA),
    show(right(column, "k transpose(A) :\n"), KTA),
    show(right(column, "transpose(kA) - (k transpose(A)) :\n"), sub(TKA, KTA, D)),
};

inline constexpr shell::identity transpose_scalar{
    .statement = "transpose(kA) = k transpose(A)",
    .maths = "(kA)^T = kA^T",
    .help = {10, "transpose(kA) - (k transpose(A))", 32, 6},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = true,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace transpose_scalar_table

using transpose_scalar_table::transpose_scalar;

}  // namespace identities
