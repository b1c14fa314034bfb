// Am0 = m0A = 0

#include "identities.hpp"

namespace identities {
namespace {

using namespace shell::script;

// P1 and P2 hold the two products apart, so that the last screen can subtract them.
enum : shell::slot { A, m0, P1, P2, D, count };

constexpr shell::slot inputs[] = {A};

// The same m0 stands on both sides of A, and the products are then subtracted, so the shapes agree
// only for a square A. The last screen's labels end at column 57, not 58: 52 + 5 and 42 + 15.
constexpr shell::step steps[] = {
    clear,
    show(55, "A :", A),
    run(zero(m0)),
    show(54, "m0 :", m0),
    pause,
    clear,
    show(55, "A :", A),
    show(54, "m0 :", m0),
    show(53, "Am0 :\n", mul(A, m0, P1)),
    pause,
    clear,
    show(54, "m0 :", m0),
    show(55, "A :", A),
    show(53, "m0A :\n", mul(m0, A, P2)),
    pause,
    clear,
    show(52, "Am0 :\n", P1),
    show(52, "m0A :\n", P2),
    show(42, "(Am0) - (m0A) :\n", sub(P1, P2, D)),
};

}  // namespace

const shell::identity zero_product{
    .statement = "Am0 = m0A = 0",
    .help = {12, "Am0 = m0A = 0", 13, 23},
    .sized = "mA, m0      :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .steps = steps,
};

}  // namespace identities
