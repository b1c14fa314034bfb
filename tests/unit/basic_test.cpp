// Copy, identity, zero matrix and row exchange.

#include "support.hpp"

namespace {

using namespace rmtest;

// Entries a copy must keep exactly: unreduced, zero over 5, negative zero,
// negative denominator.
owned stored_3x3() {
    // The zero is written -0.0 because an integer -0 would lose its sign before it became a
    // double.
    return owned{{{2, 4}, {0, 5}, {-0.0, 1}}, {{7, -3}, {-6, 4}, {1, 1}}, {{9, 9}, {-1, 2}, {3, 8}}};
}

TEST(Copym, CopiesEveryMemberAsStored) {
    const owned source = stored_3x3();
    owned dest(3, 3);
    ratmat::copym(source.get(), dest.get());
    EXPECT_TRUE(same_matrix(dest, source));
}

TEST(Copym, IntoItselfLeavesTheMatrixUnchanged) {
    owned m = stored_3x3();
    ratmat::copym(m.get(), m.get());
    // One matrix was both source and destination, so the expected entries have to come from a
    // fresh stored_3x3().
    EXPECT_TRUE(same_matrix(m, stored_3x3()));
}

TEST(Copym, IntoAWiderDestinationFillsItsLeftColumns) {
    const owned source{{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
    owned dest(2, 3);
    ratmat::copym(source.get(), dest.get());
    // Column 2 of a new owned holds sentinels, and copying a source of two columns must leave them
    // there.
    const owned want{{{1, 2}, {3, 4}, {owned::sentinel, owned::sentinel}},
                     {{5, 6}, {7, 8}, {owned::sentinel, owned::sentinel}}};
    EXPECT_TRUE(same_matrix(dest, want));
}

TEST(Mid, MakesTheIdentityWhateverWasThere) {
    for (int n = 1; n <= 4; ++n) {
        owned m(n, n);
        // Every entry starts as -0/3, so one that mid leaves unwritten, on the diagonal or off it,
        // shows as a difference.
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) m.set(r, c, {-0.0, 3});
        ratmat::mid(m.get());
        EXPECT_TRUE(same_matrix(m, identity(n))) << "order " << n;
    }
}

TEST(Mid, NoRowsPassesAndWritesNothing) {
    // Two doubles, room for one numerator and its denominator, so that a write despite the zero
    // order would replace a sentinel.
    double store[2] = {owned::sentinel, owned::sentinel};
    ratmat::rmatrix empty{0, 0, store};
    ratmat::mid(&empty);
    EXPECT_EQ(store[0], owned::sentinel);
    EXPECT_EQ(store[1], owned::sentinel);
}

TEST(Zerom, SetsEveryEntryOfAnyShapeToZeroOverOne) {
    // A wide, a single-entry and a tall shape, so that the row count is once the smaller and once
    // the larger.
    for (auto [rows, cols] : {std::pair{2, 5}, std::pair{1, 1}, std::pair{5, 2}}) {
        owned m(rows, cols);
        ratmat::zerom(m.get());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                EXPECT_TRUE(same_fraction(m.at(r, c), {0, 1})) << rows << "x" << cols << " (" << r << ", " << c << ")";
    }
}

TEST(Swaprows, ExchangesTwoRowsAndRestoresWhenRepeated) {
    owned m = stored_3x3();
    ratmat::swaprows(m.get(), 0, 2);
    const owned swapped{{{9, 9}, {-1, 2}, {3, 8}}, {{7, -3}, {-6, 4}, {1, 1}}, {{2, 4}, {0, 5}, {-0.0, 1}}};
    EXPECT_TRUE(same_matrix(m, swapped));
    // The same exchange undoes itself, so the matrix must again equal a fresh one.
    ratmat::swaprows(m.get(), 0, 2);
    EXPECT_TRUE(same_matrix(m, stored_3x3()));
}

TEST(Swaprows, TheSameRowTwiceChangesNothing) {
    owned m = stored_3x3();
    ratmat::swaprows(m.get(), 1, 1);
    EXPECT_TRUE(same_matrix(m, stored_3x3()));
}

}  // namespace
