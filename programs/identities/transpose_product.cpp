// transpose(AB) = transpose(B) * transpose(A)

#include "identities.hpp"

namespace identities {
namespace {

using namespace shell::script;

// P holds AB and TP its transpose; R holds the product of the transposes. These are results, so
// they are not listed in inputs. count, here 8, must stay last.
enum : shell::slot { A, B, P, TA, TB, TP, R, D, count };

constexpr shell::slot inputs[] = {A, B};

// Blanks plus label come to 60 on each line: 56 + 4 for "AB :", 13 + 47 for the last. TB and TA
// are filled on separate screens before mul(TB, TA, R) reads them, and TP is kept from the second
// screen for the final subtraction.
constexpr shell::step steps[] = {
    clear,
    show(57, "A :\n", A),
    show(57, "B :\n", B),
    show(56, "AB :\n", mul(A, B, P)),
    pause,
    clear,
    show(55, "AB  :\n", P),
    show(45, "transpose(AB) :\n", transpose(P, TP)),
    pause,
    clear,
    show(56, "A  :\n", A),
    show(46, "transpose(A) :\n", transpose(A, TA)),
    pause,
    clear,
    show(56, "B  :\n", B),
    show(46, "transpose(B) :\n", transpose(B, TB)),
    pause,
    clear,
    show(46, "transpose(B) :\n", TB),
    show(46, "transpose(A) :\n", TA),
    show(31, "transpose(B) * transpose(A) :\n", mul(TB, TA, R)),
    pause,
    clear,
    show(45, "transpose(AB) :\n", TP),
    show(31, "transpose(B) * transpose(A) :\n", R),
    show(13, "transpose(AB) - (transpose(B) * transpose(A)) :\n", sub(TP, R, D)),
};

}  // namespace

const shell::identity transpose_product{
    .statement = "transpose(AB) = transpose(B) transpose(A)",
    .help = {2, "transpose(AB) = (transpose(B) * transpose(A))", 44, 2},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = false,
    .work = {},
    .steps = steps,
};

}  // namespace identities
