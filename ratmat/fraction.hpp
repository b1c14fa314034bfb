#pragma once
// Fractions: the normal form and the sum.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ratmat {

// One rational value; both members hold whole numbers.
struct fraction {
    double numerator;
    double denominator;
};

// The primes below 10000 in ascending order, then 9973 a second time.
inline constexpr std::array<std::int64_t, 1230> primes = [] {
    constexpr std::size_t limit = 10000;
    std::array<bool, limit> composite{};
    std::array<std::int64_t, 1230> table{};
    std::size_t count = 0;
    for (std::size_t i = 2; i < limit; ++i) {
        if (composite[i]) continue;
        table[count++] = static_cast<std::int64_t>(i);
        for (std::size_t j = i * i; j < limit; j += i) composite[j] = true;
    }
    table[count] = table[count - 1];  // the last prime once more
    return table;
}();

// n/d in normal form: common prime factors up to 9973 divided out, equal members
// as 1/1, denominator made positive, zero over 1 (keeping the zero's sign).
fraction reducef(double n, double d);

// a + b in normal form; both operands are normalised first.
fraction addf(fraction a, fraction b);

}  // namespace ratmat
