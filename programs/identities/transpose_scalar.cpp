// transpose(kA) = k transpose(A)

#include "identities.hpp"

namespace identities {
namespace {

using namespace shell::script;

// KA and TKA carry the path that scales first, TA and KTA the one that transposes first. count is
// 6 and feeds .matrices.
enum : shell::slot { A, KA, TA, TKA, KTA, D, count };

constexpr shell::slot inputs[] = {A};

// The k line heads the two screens that multiply by k; the last only compares stored results.
// Labels are padded to column 60, as in 44 + 16 for "k transpose(A) :".
constexpr shell::step steps[] = {
    clear,
    kline,
    show(57, "A :\n", A),
    show(56, "kA :\n", smul(k, A, KA)),
    show(45, "transpose(kA) :\n", transpose(KA, TKA)),
    pause,
    clear,
    kline,
    show(57, "A :\n", A),
    show(46, "transpose(A) :\n", transpose(A, TA)),
    show(44, "k transpose(A) :\n", smul(k, TA, KTA)),
    pause,
    clear,
    show(45, "transpose(kA) :\n", TKA),
    show(44, "k transpose(A) :\n", KTA),
    show(26, "transpose(kA) - (k transpose(A)) :\n", sub(TKA, KTA, D)),
};

}  // namespace

// .scalar is true because the steps use k as well as the matrix A.
const shell::identity transpose_scalar{
    .statement = "transpose(kA) = k transpose(A)",
    .help = {10, "transpose(kA) - (k transpose(A))", 32, 6},
    .sized = "mA :",
    .matrices = count,
    .inputs = inputs,
    .scalar = true,
    .work = {},
    .steps = steps,
};

}  // namespace identities
