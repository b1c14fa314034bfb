#pragma once
// A - A = 0

#include <shell/script.hpp>

namespace identities {
namespace self_difference_table {

using namespace shell::script;

// Every label ends at column 58.
inline constexpr int column = 58;

enum : shell::slot { A, D, count };

inline constexpr shell::input inputs[] = {{A, "A"}};

// No pause: the first screen scrolls away at once.
inline constexpr shell::name names[] = {
    {A, "A", "A"},
    {D, "A-A", "A - A"},
};

inline constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :"), A),
    clear,
    show(right(column, "A :"), A),
    show(right(column, "A-A = 0 :\n"), sub(A, A, D)),
};

inline constexpr shell::identity self_difference{
    .statement = "A - A = 0",
    .maths = "A - A = 0",
    .help = {12, "A - A = 0", 9, 27},
    .sized = "mA,         :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .names = names,
    .steps = steps,
};

}  // namespace self_difference_table

using self_difference_table::self_difference;

}  // namespace identities
