/*
 * Describes a demonstration that subtracting A from a zero matrix negates A, using one input and
 * one subtraction.
 */
#pragma once
// m0 - A = -A

#include <shell/script.hpp>

namespace identities {
namespace zero_minus_table {

using namespace shell::script;

// Every label ends at column 58.
inline constexpr int column = 58;

enum : shell::slot { A, m0, N, count };

// m0 is not listed because a step fills it.
inline constexpr shell::input inputs[] = {{A, "A"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {m0, "m0", "m_0"},
    {N, "m0-A", "m_0 - A"},
};

// run(zero(m0)) has to precede the first show of m0, which takes the matrix from its slot. The
// final subtraction reads the same slot, and its operand order matters: sub(A, m0, N) would give
// A.
inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :"), A),
    run(zero(m0)),
    show(right(column, "m0 :"), m0),
    pause,
    clear,
    show(right(column, "m0 :"), m0),
    show(right(column, "A :"), A),
    show(right(column, "m0-A = -A :\n"), sub(m0, A, N)),
};

inline constexpr shell::identity zero_minus{
    .statement = "m0 - A = -A",
    .maths = "m_0 - A = -A",
    .help = {12, "m0 - A = -A", 11, 25},
    .sized = "mA, m0      :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace zero_minus_table

using zero_minus_table::zero_minus;

}  // namespace identities
