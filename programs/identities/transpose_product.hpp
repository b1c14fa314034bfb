/*
 * Demonstrates on screen that transposing a product gives the product of the transposes in reverse
 * order. One route multiplies and then transposes, P into TP; the other transposes first and
 * multiplies TB by TA into R. The last step subtracts the two into D.
 */
#pragma once
// transpose(AB) = transpose(B) * transpose(A)

#include <shell/script.hpp>

namespace identities {
namespace transpose_product_table {

using namespace shell::script;

// Every label ends at column 60.
inline constexpr int column = 60;

enum : shell::slot { A, B, P, TA, TB, TP, R, D, count };

// No step writes to A or B, so both can be shown again and transposed after the product is formed.
inline constexpr shell::input inputs[] = {{A, "A"}, {B, "B"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {B, "B", "B"},
    {P, "AB", "AB"},
    {TA, "transpose(A)", "A^T"},
    {TB, "transpose(B)", "B^T"},
    {TP, "transpose(AB)", "(AB)^T"},
    {R, "transpose(B) * transpose(A)", "B^T A^T"},
    {D, "transpose(AB) - (transpose(B) * transpose(A))", "(AB)^T - B^T A^T"},
};

// The order in mul(TB, TA, R) matters: entry (1,2) of TP is row 2 of A times column 1 of B, which
// is row 1 of TB times column 2 of TA. Swapping the operands would give transpose(BA). Each pause
// comes before a clear, which would otherwise wipe the screen unread.
inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :\n"), A),
    show(right(column, "B :\n"), B),
    show(right(column, "AB :\n"), mul(A, B, P)),
    pause,
    clear,
    show(right(column, "AB  :\n"), P),
    show(right(column, "transpose(AB) :\n"), transpose(P, TP)),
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
    show(right(column, "transpose(B) :\n"), TB),
    show(right(column, "transpose(A) :\n"), TA),
    show(right(column, "transpose(B) * transpose(A) :\n"), mul(TB, TA, R)),
    pause,
    clear,
    show(right(column, "transpose(AB) :\n"), TP),
    show(right(column, "transpose(B) * transpose(A) :\n"), R),
    show(right(column, "transpose(AB) - (transpose(B) * transpose(A)) :\n"), sub(TP, R, D)),
};

inline constexpr shell::identity transpose_product{
    .statement = "transpose(AB) = transpose(B) transpose(A)",
    .maths = "(AB)^T = B^T A^T",
    // Deliberately 44 asterisks, one fewer than the title's 45 characters.
    .help = {2, "transpose(AB) = (transpose(B) * transpose(A))", 44, 2},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace transpose_product_table

using transpose_product_table::transpose_product;

}  // namespace identities
