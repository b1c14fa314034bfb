// m0 - A = -A

#include "identities.hpp"

namespace identities {
namespace {

using namespace shell::script;

// m0 is no input: a step fills it with zeros.
enum : shell::slot { A, m0, N, count };

constexpr shell::slot inputs[] = {A};

// run carries out zero(m0) without a label, and must precede the first show of m0. Labels end at
// column 58, as in 47 + 11 for the last.
constexpr shell::step steps[] = {
    clear,
    show(55, "A :", A),
    run(zero(m0)),
    show(54, "m0 :", m0),
    pause,
    clear,
    show(54, "m0 :", m0),
    show(55, "A :", A),
    show(47, "m0-A = -A :\n", sub(m0, A, N)),
};

}  // namespace

const shell::identity zero_minus{
    .statement = "m0 - A = -A",
    .help = {12, "m0 - A = -A", 11, 25},
    .sized = "mA, m0      :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .steps = steps,
};

}  // namespace identities
