// addf on whole members below 2^63: the sum is the exact one in its exact
// normal form (the oracle's), or the process fails with the library's
// message exactly when that form cannot be held. Where the doubles of the
// plain computation stay exact, the result is theirs bit for bit.

#include <cmath>

#include "arith.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const ratmat::fraction a{in.whole(), in.whole()};
    const ratmat::fraction b{in.whole(), in.whole()};

    const fuzz::expected want = fuzz::model_addf(a, b);
    ratmat::fraction got{};
    const fuzz::outcome run = fuzz::guarded([&] { got = ratmat::addf(a, b); });
    const std::string operands = fuzz::show(a.numerator, a.denominator) + " + " +
                                 fuzz::show(b.numerator, b.denominator);
    fuzz::check_entry(operands.c_str(), "addf", run, want, got);
    if (run.exited) return 0;

    // The plain double computation, where it is exact.
    fuzz::literal lit;
    const ratmat::fraction plain = lit.addf(a, b);
    if (lit.exact && !fuzz::same_as_plain(plain, got))
        fuzz::fault("addf(%s) gave %s, the exact doubles give %s", operands.c_str(),
                    fuzz::show(got.numerator, got.denominator).c_str(),
                    fuzz::show(plain.numerator, plain.denominator).c_str());

    // The value, straight from GMP.
    if (a.denominator != 0 && b.denominator != 0 &&
        fuzz::value(got.numerator, got.denominator) !=
            fuzz::value(a.numerator, a.denominator) + fuzz::value(b.numerator, b.denominator))
        fuzz::fault("addf(%s) gave %s, not the exact sum", operands.c_str(),
                    fuzz::show(got.numerator, got.denominator).c_str());
    return 0;
}
