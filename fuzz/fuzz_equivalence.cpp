// The library against its reference on any operands: one routine, drawn with
// its shapes and entries (whole members of any size, the programs' small
// entries, a pool of hostile pairs, and any double at all), runs through the
// public routine and through the reference on copies of the same matrices.
// Both must end alike (a failure is the same failure, with the same text),
// print the same bytes, and, where they return, leave every matrix the same
// bit for bit.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <ratmat/detail/reference.hpp>

#include "arith.hpp"

namespace {

constexpr ratmat::fraction pool[] = {{-10007, 10007}, {10009, 10009}, {10007, 20014}, {-10009, 20018},
                                     {6, 4},          {3, -4},        {5, 0},         {0, 0},
                                     {-0.0, 1},       {0, -3},        {0x1p53 - 1, 1}, {0x1p53, 1},
                                     {0x1p60, 3},     {0x1p63, 1},    {-0x1p70, 7},    {10007 * 0x1p20, 10007}};

ratmat::fraction entry(fuzz::bytes& in) {
    switch (in.byte() % 6) {
    case 0: return {in.whole(), in.nonzero_whole()};
    case 1: {  // the programs' fills
        const double n = static_cast<double>(in.byte() % 100) * (in.byte() % 2 ? 1 : -1);
        return {n, in.byte() % 2 ? 1.0 : static_cast<double>(1 + in.byte() % 98)};
    }
    case 2: return pool[in.byte() % (sizeof pool / sizeof pool[0])];
    case 3: return {in.any(), in.any()};
    case 4: return {std::ldexp(static_cast<double>(in.word(2)), in.byte() % 200), static_cast<double>(1 + in.byte())};
    default: return {static_cast<double>(static_cast<int>(in.byte() % 5) - 2), 1};
    }
}

fuzz::matrix random(fuzz::bytes& in, int rows, int columns) {
    fuzz::matrix m = fuzz::make_matrix(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) m.set(r, c, entry(in));
    return m;
}

struct run_result {
    fuzz::outcome outcome;
    std::vector<fuzz::matrix> left;
};

bool same_bytes(const fuzz::matrix& a, const fuzz::matrix& b) {
    return a.data.size() == b.data.size() &&
           (a.data.empty() || std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(double)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const int routine = in.byte() % 10;
    const int n = 1 + in.byte() % 12, m = 1 + in.byte() % 12;
    const bool square = routine >= 6 && routine <= 8;
    std::vector<fuzz::matrix> start;
    start.push_back(random(in, n, square ? n : m));
    start.push_back(random(in, square ? n : (routine == 5 ? m : n), square ? n : m));
    const ratmat::fraction a = entry(in), b = entry(in);
    const int alias = in.byte() % 3;  // addm, subm, smulm: the result on an operand

    const auto run = [&](bool library) {
        run_result r;
        r.left = start;
        std::vector<fuzz::matrix>& ms = r.left;
        for (int k = 0; k < 8; ++k) ms.push_back(fuzz::make_matrix(n, k >= 6 ? 2 * n : n));
        ms.push_back(fuzz::make_matrix(n, routine == 5 ? m : m));
        std::vector<ratmat::rmatrix> rec;
        for (auto& x : ms) rec.push_back(x.record());
        ratmat::rmatrix* x = &rec[0];
        ratmat::rmatrix* y = &rec[1];
        ratmat::rmatrix* out = alias == 1 ? x : alias == 2 ? y : &rec[10];
        ratmat::fraction f{};
        r.outcome = fuzz::guarded([&] {
            namespace ref = ratmat::reference;
            switch (routine) {
            case 0: f = library ? ratmat::reducef(a.numerator, a.denominator) : ref::reducef(a.numerator, a.denominator); break;
            case 1: f = library ? ratmat::addf(a, b) : ref::addf(a, b); break;
            case 2: (library ? ratmat::addm : ref::addm)(x, y, out); break;
            case 3: (library ? ratmat::subm : ref::subm)(x, y, out); break;
            case 4: (library ? ratmat::smulm : ref::smulm)(a.numerator, a.denominator, x, alias == 2 ? x : out); break;
            case 5: (library ? ratmat::mulm : ref::mulm)(x, y, &rec[10]); break;
            case 6: (library ? ratmat::elimdown : ref::elimdown)(&rec[2], &rec[3], &rec[4], &rec[5], &rec[6], x); break;
            case 7: (library ? ratmat::elimup : ref::elimup)(&rec[2], &rec[3], &rec[4], &rec[5], &rec[6], x); break;
            case 8:
                (library ? ratmat::invm : ref::invm)(x, y, &rec[2], &rec[3], &rec[4], &rec[5], &rec[6], &rec[7],
                                                     &rec[8], &rec[9]);
                break;
            default:
                if (alias == 0)
                    (library ? ratmat::printm<ratmat::style::integer> : ref::printm<ratmat::style::integer>)(x);
                else
                    (library ? ratmat::printm<ratmat::style::fraction> : ref::printm<ratmat::style::fraction>)(x);
                break;
            }
        });
        fuzz::matrix scalar = fuzz::make_matrix(1, 1);
        scalar.set(0, 0, f);
        ms.push_back(scalar);
        return r;
    };

    // invm's copy holds the source, as its callers keep it.
    if (routine == 8) start[1] = start[0];
    const run_result lib = run(true), ref = run(false);
    const std::string what = "routine " + std::to_string(routine) + " order " + std::to_string(n) + "x" +
                             std::to_string(m) + " alias " + std::to_string(alias);
    if (lib.outcome.exited != ref.outcome.exited || lib.outcome.status != ref.outcome.status)
        fuzz::fault("%s: the library %s with status %d, the reference %s with status %d", what.c_str(),
                    lib.outcome.exited ? "ended" : "returned", lib.outcome.status,
                    ref.outcome.exited ? "ended" : "returned", ref.outcome.status);
    if (lib.outcome.out != ref.outcome.out)
        fuzz::fault("%s: the library printed \"%s\", the reference \"%s\"", what.c_str(), lib.outcome.out.c_str(),
                    ref.outcome.out.c_str());
    // A process that ends leaves no matrix anyone can read.
    if (lib.outcome.exited) return 0;
    for (std::size_t k = 0; k < lib.left.size(); ++k)
        if (!same_bytes(lib.left[k], ref.left[k])) fuzz::fault("%s: matrix %zu differs", what.c_str(), k);
    return 0;
}
