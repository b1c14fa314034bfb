/*
 * Describes a check that two transpositions give m back. The first result, T1, is the source of
 * the second, T2, and the last step subtracts T2 from the input m. Each operation writes to a slot
 * of its own, so m is still there for that comparison.
 */
#pragma once
// m = transpose(transpose(m))

#include <shell/script.hpp>

namespace identities {
namespace transpose_twice_table {

using namespace shell::script;

// Every label ends at column 60.
inline constexpr int column = 60;

enum : shell::slot { m, T1, T2, D, count };

inline constexpr shell::input inputs[] = {{m, "m"}};

inline constexpr shell::name names[] = {
    {m, "m", "m"},
    {T1, "transpose(m)", "m^T"},
    {T2, "transpose(transpose(m))", "(m^T)^T"},
    {D, "m - transpose(transpose(m))", "m - (m^T)^T"},
};

// T2 is computed on the first screen and shown from its slot on the second, so the two screens
// cannot be exchanged.
inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "m :\n"), m),
    show(right(column, "transpose(m) :\n"), transpose(m, T1)),
    show(right(column, "transpose(transpose(m)) :\n"), transpose(T1, T2)),
    pause,
    clear,
    show(right(column, "m :\n"), m),
    show(right(column, "transpose(transpose(m)) :\n"), T2),
    show(right(column, "m - transpose(transpose(m)) :"), sub(m, T2, D)),
};

// No step uses k, so scalar is false.
inline constexpr shell::identity transpose_twice{
    .statement = "m = transpose(transpose(m))",
    .maths = "m = (m^T)^T",
    .help = {13, "m = transpose(transpose(m))", 27, 8},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace transpose_twice_table

using transpose_twice_table::transpose_twice;

}  // namespace identities
