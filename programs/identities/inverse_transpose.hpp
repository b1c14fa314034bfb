#pragma once
// Inverse(Transpose(m)) = Transpose(Inverse(m))

#include <shell/script.hpp>

namespace identities {
namespace inverse_transpose_table {

using namespace shell::script;

// The labels end at column 60, but four whose blanks are their own: the same
// label carries other blanks on another screen.
inline constexpr int column = 60;

enum : shell::slot {
    m, mcopy,      // the random matrix and its copy for invm
    tm, tcopy,     // transpose(m), overwritten by its inversion, and its copy
    itm,           // inverse(transpose(m))
    im,            // inverse(m)
    tim,           // transpose(inverse(m))
    diff,
    T, E, P, S, V, G, W,  // work matrices of invm
    count
};

inline constexpr shell::input inputs[] = {{m, "m"}};

inline constexpr shell::name names[] = {
    {m, "m", "m"},
    {tm, "transpose(m)", "m^T"},
    {itm, "inverse(transpose(m))", "(m^T)^{-1}"},
    {im, "inverse(m)", "m^{-1}"},
    {tim, "transpose(inverse(m))", "(m^{-1})^T"},
    {diff, "inverse(transpose(m)) - transpose(inverse(m))", "(m^T)^{-1} - (m^{-1})^T"},
};

inline constexpr shell::step steps[] = {
    run(copy(m, mcopy)),
    clear,
    show(right(column, "m :\n"), m),
    show(right(column, "transpose(m) :\n"), transpose(m, tm)),
    run(copy(tm, tcopy)),
    run(inverse(tm, tcopy, itm)),
    show(36, "inverse(transpose(m)) :\n", itm),  // deliberately at 59 (60 on the last screen)
    pause,
    clear,
    show(right(column, "m :\n"), m),
    run(inverse(m, mcopy, im)),
    show(49, "inverse(m) :\n", im),  // deliberately at 61
    show(38, "transpose(inverse(m)) :\n", transpose(im, tim)),  // deliberately at 61 (60 on the last screen)
    pause,
    clear,
    show(right(column, "inverse(transpose(m)) :\n"), itm),
    show(right(column, "transpose(inverse(m)) :\n"), tim),
    // Deliberately at 58.
    show(newline, 11, "inverse(transpose(m)) - transpose(inverse(m)) :", sub(itm, tim, diff)),
};

inline constexpr shell::identity inverse_transpose{
    .statement = "Inverse(Transpose(m)) = Transpose(Inverse(m))",
    .maths = "(m^T)^{-1} = (m^{-1})^T",
    .help = {2, "Inverse(Transpose(m)) = Transpose(Inverse(m))", 45, 1},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {T, E, P, S, V, G, W},
    .names = names,
    .steps = steps,
};

}  // namespace inverse_transpose_table

using inverse_transpose_table::inverse_transpose;

}  // namespace identities
