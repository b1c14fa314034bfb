/*
 * Describes a demonstration that multiplying by a zero matrix gives zero from either side. One
 * screen forms A times m0, the next m0 times A, and the last shows both products with their
 * difference. The zero matrix is made once, on the first screen, and both products read it from
 * its slot.
 */
#pragma once
// Am0 = m0A = 0

#include <shell/script.hpp>

namespace identities {
namespace zero_product_table {

using namespace shell::script;

// The labels end at column 58, but those of the last screen, which end at 57.
inline constexpr int column = 58;

enum : shell::slot { A, m0, P1, P2, D, count };

inline constexpr shell::input inputs[] = {{A, "A"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {m0, "m0", "m_0"},
    {P1, "Am0", "Am_0"},
    {P2, "m0A", "m_0A"},
    {D, "(Am0) - (m0A)", "Am_0 - m_0A"},
};

// The newline does not count towards the column: "Am0 :" has 5 characters, so right(58, ...) means
// 53 blanks. On the last screen 42 blanks and 15 characters end at 57.
inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :"), A),
    run(zero(m0)),
    show(right(column, "m0 :"), m0),
    pause,
    clear,
    show(right(column, "A :"), A),
    show(right(column, "m0 :"), m0),
    show(right(column, "Am0 :\n"), mul(A, m0, P1)),
    pause,
    clear,
    show(right(column, "m0 :"), m0),
    show(right(column, "A :"), A),
    show(right(column, "m0A :\n"), mul(m0, A, P2)),
    pause,
    clear,
    // Deliberately one column short: 52 blanks here against 53 before.
    show(52, "Am0 :\n", P1),
    show(52, "m0A :\n", P2),
    show(42, "(Am0) - (m0A) :\n", sub(P1, P2, D)),
};

inline constexpr shell::identity zero_product{
    .statement = "Am0 = m0A = 0",
    .maths = "Am_0 = m_0A = 0",
    .help = {12, "Am0 = m0A = 0", 13, 23},
    .sized = "mA, m0      :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace zero_product_table

using zero_product_table::zero_product;

}  // namespace identities
