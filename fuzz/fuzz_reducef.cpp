// reducef on any pair of doubles: the result is the literal walk's, bit for
// bit; for whole members below 2^53 with a nonzero denominator the value is
// kept and the result is in normal form (checked with GMP).

#include <cmath>

#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t mode = in.byte();
    double n, d;
    if (mode % 2 == 0) {
        n = in.whole();
        d = in.whole();
        if (mode & 2) {  // a common factor on both members
            const double f = in.nonzero_whole();
            if (std::fabs(n * f) < 0x1p63 && std::fabs(d * f) < 0x1p63) {
                n *= f;
                d *= f;
            }
        }
    } else {
        n = in.any();
        d = in.any();
    }

    const ratmat::fraction got = ratmat::reducef(n, d);
    const ratmat::fraction want = fuzz::literal_reducef(n, d);
    if (!fuzz::same(got.numerator, want.numerator) || !fuzz::same(got.denominator, want.denominator))
        fuzz::fault("reducef(%s) gave %s, the walk gives %s", fuzz::show(n, d).c_str(),
                    fuzz::show(got.numerator, got.denominator).c_str(),
                    fuzz::show(want.numerator, want.denominator).c_str());

    const bool exact = fuzz::whole(n) && fuzz::whole(d) && std::fabs(n) < fuzz::exact_limit &&
                       std::fabs(d) < fuzz::exact_limit;
    if (!exact || d == 0) return 0;
    const auto report = [&](const char* what) {
        fuzz::fault("reducef(%s) gave %s: %s", fuzz::show(n, d).c_str(),
                    fuzz::show(got.numerator, got.denominator).c_str(), what);
    };
    if (n == d) {
        if (got.numerator != 1 || got.denominator != 1) report("equal members are not 1/1");
        return 0;
    }
    if (fuzz::value(got.numerator, got.denominator) != fuzz::value(n, d)) report("the value changed");
    if (!fuzz::normal_form(got.numerator, got.denominator)) report("not in normal form");
    if (n == 0 && std::signbit(got.numerator) != (std::signbit(n) != (d < 0)))
        report("the zero has the wrong sign");
    // Only the table's primes are divided out: what was removed is made of them.
    if (n != 0) {
        mpz_class removed = fuzz::integer(d) / fuzz::integer(got.denominator);
        removed = abs(removed);
        for (const auto p : oracle::prime_table())
            while (mpz_divisible_ui_p(removed.get_mpz_t(), static_cast<unsigned long>(p))) removed /= p;
        if (removed != 1) report("a factor beyond the table was divided out");
    }
    return 0;
}
