// Transpose.

#include "support.hpp"

namespace {

using namespace rmtest;

TEST(Transpose, MovesEveryEntryAsStored) {
    // Normalising would turn 4/6 into 2/3 and 7/-3 into -7/3; the bitwise comparison also tells
    // -0.0 from 0.
    const owned source{{{1, 2}, {4, 6}, {0, 5}}, {{-0.0, 1}, {7, -3}, {9, 9}}};
    owned dest(3, 2);
    ratmat::transpose(source.get(), dest.get());
    EXPECT_TRUE(same_matrix(dest, owned{{{1, 2}, {-0.0, 1}}, {{4, 6}, {7, -3}}, {{0, 5}, {9, 9}}}));
}

TEST(Transpose, OneByOneIsUnchanged) {
    // Reducible on purpose: -6/4 must not come back as -3/2.
    const owned source{{{-6, 4}}};
    owned dest(1, 1);
    ratmat::transpose(source.get(), dest.get());
    EXPECT_TRUE(same_matrix(dest, source));
}

TEST(Transpose, TwiceGivesBackTheSource) {
    const owned source{{{2, 4}, {-1, 3}, {0, 7}}, {{5, 1}, {-0.0, 1}, {8, -2}}, {{3, 3}, {1, 9}, {6, 5}}};
    owned once(3, 3), twice(3, 3);
    ratmat::transpose(source.get(), once.get());
    ratmat::transpose(once.get(), twice.get());
    EXPECT_TRUE(same_matrix(twice, source));
    // A plain copy would also survive the round trip, so this checks that 0/7 moved from (0, 2) to
    // (2, 0).
    EXPECT_TRUE(same_fraction(once.at(2, 0), {0, 7}));
}

}  // namespace
