#pragma once
// The programs' own pseudo-random generator, so that a seed gives the same
// numbers on every platform: an additive feedback generator over 31 words,
// r[i] = r[i-3] + r[i-31] (mod 2^32), whose words start as the linear
// congruential sequence r[i] = 16807 r[i-1] mod (2^31 - 1) from the seed.
// Its values are those of the GNU C library's srand/rand for the same seed.

#include <cstdint>

namespace shell {

class generator {
public:
    explicit generator(std::uint32_t seed = 1) { reseed(seed); }

    // Starts the sequence of seed again; seed 0 gives the sequence of seed 1.
    void reseed(std::uint32_t seed);

    // The next value, 0 to 2^31 - 1: the top 31 bits of the next word.
    int next();

private:
    static constexpr int degree = 31;     // words of state
    static constexpr int separation = 3;  // the feedback taps r[i-3] and r[i-31]
    std::uint32_t state_[degree];
    int front_;  // the word that takes the next sum: r[i-31], becoming r[i]
    int rear_;   // the word it is added to: r[i-3]
};

}  // namespace shell
