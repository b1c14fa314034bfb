#pragma once
// invAB = invB invA

#include <shell/script.hpp>

namespace identities {
namespace inverse_product_table {

using namespace shell::script;

// The labels end at column 59, but "invAB :" (51 blanks, ending at 58).
inline constexpr int column = 59;

enum : shell::slot {
    A, B,
    AB,        // overwritten by its inversion after it is shown
    iA, iB, iAB,
    iBiA,      // invB invA
    diff,
    C,         // the copy for each invm in turn
    T, E, P, S, V, G, W,  // work matrices of invm
    count
};

inline constexpr shell::input inputs[] = {{A, "A"}, {B, "B"}};

inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {B, "B", "B"},
    {AB, "AB", "AB"},
    {iA, "invA", "A^{-1}"},
    {iB, "invB", "B^{-1}"},
    {iAB, "invAB", "(AB)^{-1}"},
    {iBiA, "invB invA", "B^{-1}A^{-1}"},
    {diff, "invAB - (invB invA)", "(AB)^{-1} - B^{-1}A^{-1}"},
};

inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :\n"), A),
    show(right(column, "B :\n"), B),
    pause,
    run(copy(A, C)),
    run(inverse(A, C, iA)),
    clear,
    show(right(column, "invA :\n"), iA),
    run(copy(C, A)),
    run(copy(B, C)),
    run(inverse(B, C, iB)),
    show(right(column, "invB :\n"), iB),
    run(copy(C, B)),
    pause,
    run(mul(A, B, AB)),
    clear,
    show(right(column, "A :\n"), A),
    show(right(column, "B :\n"), B),
    show(right(column, "AB :\n"), AB),
    pause,
    run(copy(AB, C)),
    run(inverse(AB, C, iAB)),
    clear,
    show(51, "invAB :\n", iAB),  // deliberately at 58
    show(right(column, "invB invA : \n"), mul(iB, iA, iBiA)),
    show(newline, right(column, "invAB - (invB invA) :"), sub(iAB, iBiA, diff)),
};

inline constexpr shell::identity inverse_product{
    .statement = "invAB = invB invA",
    .maths = "(AB)^{-1} = B^{-1}A^{-1}",
    .help = {12, "invAB = invB invA", 17, 19},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {T, E, P, S, V, G, W},
    .names = names,
    .steps = steps,
};

}  // namespace inverse_product_table

using inverse_product_table::inverse_product;

}  // namespace identities
