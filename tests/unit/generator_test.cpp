// The programs' generator against the C library's srand/rand, which it must
// reproduce value for value.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <shell/generator.hpp>

namespace {

constexpr int draws = 1000;

// The first draws of each seed from both generators; the failure names the
// first draw that differs.
void expect_same_sequence(std::uint32_t seed) {
    shell::generator own(seed);
    std::srand(seed);
    for (int k = 0; k < draws; ++k) {
        const int want = std::rand();
        const int got = own.next();
        if (got != want) {
            ADD_FAILURE() << "seed " << seed << ", draw " << k << ": " << got << ", rand() gives " << want;
            return;
        }
    }
}

std::vector<std::uint32_t> many_seeds() {
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t s = 0; s < 500; ++s) seeds.push_back(s);
    // Spread over the whole range, the half from 2^31 on (negative as a signed word) included.
    for (std::uint32_t k = 1; k <= 500; ++k) seeds.push_back(k * 2654435761u);
    return seeds;
}

TEST(Generator, GivesTheSequenceOfRandForManySeeds) {
    for (const std::uint32_t seed : many_seeds()) expect_same_sequence(seed);
}

TEST(Generator, GivesTheSequenceOfRandAtTheEdgesOfTheSeeds) {
    // Around the modulus 2^31 - 1 and its factor 127773 of Schrage's method,
    // the sign change at 2^31, the end of the range.
    for (const std::uint32_t seed : {0u, 1u, 2u, 127772u, 127773u, 127774u, 16807u, 2147483646u,
                                     2147483647u, 2147483648u, 2147483649u, 4294967294u, 4294967295u})
        expect_same_sequence(seed);
}

TEST(Generator, ReseedingStartsTheSequenceAgain) {
    shell::generator g(7);
    std::vector<int> first;
    for (int k = 0; k < 50; ++k) first.push_back(g.next());
    g.reseed(7);
    for (int k = 0; k < 50; ++k) EXPECT_EQ(g.next(), first[static_cast<std::size_t>(k)]) << "draw " << k;
}

TEST(Generator, UnseededRunsAsSeedOneAsRandDoes) {
    shell::generator unseeded;
    shell::generator zero(0);
    shell::generator one(1);
    for (int k = 0; k < 50; ++k) {
        const int u = unseeded.next();
        EXPECT_EQ(u, one.next()) << "draw " << k;
        EXPECT_EQ(u, zero.next()) << "draw " << k;
    }
}

}  // namespace
