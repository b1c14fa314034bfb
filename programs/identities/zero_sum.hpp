/*
 * Describes a demonstration that a zero matrix can be added on either side of A with the same
 * result. Both orders are computed separately into S1 and S2, and the last screen subtracts one
 * from the other. Keeping the two sums in separate slots is what makes that comparison possible.
 */
#pragma once
// A + m0 = m0 + A

#include <shell/script.hpp>

namespace identities {
namespace zero_sum_table {

using namespace shell::script;

// Every label ends at column 58.
inline constexpr int column = 58;

enum : shell::slot { A, m0, S1, S2, D, count };

inline constexpr shell::input inputs[] = {{A, "A"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {m0, "m0", "m_0"},
    {S1, "A+m0", "A + m_0"},
    {S2, "m0+A", "m_0 + A"},
    {D, "(A+m0) - (m0+A)", "(A + m_0) - (m_0 + A)"},
};

// The last screen reads S1 and S2 as the earlier screens left them. Its longest label has 17
// characters before the newline, so 41 blanks bring it to column 58.
inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :"), A),
    run(zero(m0)),
    show(right(column, "m0 :"), m0),
    pause,
    clear,
    show(right(column, "A :"), A),
    show(right(column, "m0 :"), m0),
    show(right(column, "A+m0 :\n"), add(A, m0, S1)),
    pause,
    clear,
    show(right(column, "m0 :"), m0),
    show(right(column, "A :"), A),
    show(right(column, "m0+A :\n"), add(m0, A, S2)),
    pause,
    clear,
    show(right(column, "A+m0 :\n"), S1),
    show(right(column, "m0+A :\n"), S2),
    show(right(column, "(A+m0) - (m0+A) :\n"), sub(S1, S2, D)),
};

inline constexpr shell::identity zero_sum{
    .statement = "A + m0 = m0 + A",
    .maths = "A + m_0 = m_0 + A",
    .help = {12, "A + m0 = m0 + A", 15, 21},
    .sized = "mA, m0      :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace zero_sum_table

using zero_sum_table::zero_sum;

}  // namespace identities
