// A - A = 0

#include "identities.hpp"

namespace identities {
namespace {

using namespace shell::script;

// Every label ends at column 58.
constexpr int column = 58;

enum : shell::slot { A, D, count };

constexpr shell::input inputs[] = {{A, "A"}};

// No pause: the first screen scrolls away at once.
constexpr shell::step steps[] = {
    clear,
    show(right(column, "A :"), A),
    clear,
    show(right(column, "A :"), A),
    show(right(column, "A-A = 0 :\n"), sub(A, A, D)),
};

}  // namespace

const shell::identity self_difference{
    .statement = "A - A = 0",
    .help = {12, "A - A = 0", 9, 27},
    .sized = "mA,         :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .steps = steps,
};

}  // namespace identities
