// Matrix product.

#include "support.hpp"

namespace {

using namespace rmtest;

// A prime just above 10000, used as a common factor that the reduction is expected to leave in
// place.
constexpr double q = 10007;

// Operands may be unreduced or have negative denominators; want is the product as it must be
// stored.
struct product_case {
    const char* what;
    owned a, b, want;
};
// Lets GoogleTest print a case as its text instead of its bytes.
void PrintTo(const product_case& c, std::ostream* os) { *os << c.what; }

class Mulm : public ::testing::TestWithParam<product_case> {};

TEST_P(Mulm, StoresTheNormalisedProduct) {
    const auto& c = GetParam();
    // The result takes its rows from a and its columns from b, and a must have as many columns as
    // b has rows.
    owned result(c.a.rows(), c.b.cols());
    ratmat::mulm(c.a.get(), c.b.get(), result.get());
    EXPECT_TRUE(same_matrix(result, c.want)) << c.what;
}

// The first entry of the case with fractions and signs: 1/2 * 2/3 + -1/3 * -3/4 = 1/3 + 1/4 =
// 7/12. In the case built on q, the product 2q/3q is expected as it stands, not as 2/3. In the
// last case both terms are negative zeros, -0/1 and 0/-1, yet the stored sum is 0/1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mulm,
    ::testing::Values(
        product_case{"one column: each entry is its single term in normal form",
                     owned{{{2, 3}}, {{-4, 6}}},
                     owned{{{3, 4}, {0, 5}, {9, -2}}},
                     owned{{{1, 2}, {0, 1}, {-3, 1}}, {{-1, 2}, {0, 1}, {3, 1}}}},
        product_case{"the identity gives the matrix in normal form",
                     identity(2),
                     owned{{{4, 6}, {0, 5}}, {{-0.0, 1}, {3, -9}}},
                     owned{{{2, 3}, {0, 1}}, {{0, 1}, {-1, 3}}}},
        product_case{"a zero matrix on the left",
                     owned{{{0, 1}, {0, 1}}},
                     owned{{{5, 7}, {-2, 3}}, {{1, 9}, {8, 1}}},
                     owned{{{0, 1}, {0, 1}}}},
        product_case{"a zero matrix on the right, negative entries on the left",
                     owned{{{-5, 7}, {-2, 3}}},
                     owned{{{0, 1}}, {{0, 1}}},
                     owned{{{0, 1}}}},
        product_case{"2x3 by 3x2",
                     owned{{{1, 1}, {2, 1}, {3, 1}}, {{4, 1}, {5, 1}, {6, 1}}},
                     owned{{{7, 1}, {8, 1}}, {{9, 1}, {10, 1}}, {{11, 1}, {12, 1}}},
                     owned{{{58, 1}, {64, 1}}, {{139, 1}, {154, 1}}}},
        product_case{"fractions and signs, the denominator kept positive",
                     owned{{{1, 2}, {-1, 3}}, {{1, -4}, {2, 5}}},
                     owned{{{2, 3}, {1, 1}}, {{-3, 4}, {1, -6}}},
                     owned{{{7, 12}, {5, 9}}, {{-7, 15}, {-19, 60}}}},
        product_case{"n x n by n x 2n",
                     owned{{{1, 1}, {0, 1}}, {{3, 2}, {-1, 2}}},
                     owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{3, 1}, {4, 1}, {0, 1}, {1, 1}}},
                     owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}},
        product_case{"a factor beyond the table stays in the sum",
                     owned{{{2 * q, 1}}},
                     owned{{{1, 3 * q}}},
                     owned{{{2 * q, 3 * q}}}},
        product_case{"negative zero terms add to a positive zero",
                     owned{{{-0.0, 1}, {0, -1}}},
                     owned{{{5, 1}}, {{3, 1}}},
                     owned{{{0, 1}}}}));

// The result is deliberately larger than the 1x1 product. Only 1/2 * 2/1 = 1/1 may be written, so
// the sentinel must survive in the other three entries; the loops have to take their bounds from
// the operands, not from the result.
TEST(Mulm, WritesOnlyTheEntriesOfTheProduct) {
    const owned a{{{1, 2}}}, b{{{2, 1}}};
    owned result(2, 2);
    ratmat::mulm(a.get(), b.get(), result.get());
    const double s = owned::sentinel;
    EXPECT_TRUE(same_matrix(result, owned{{{1, 1}, {s, s}}, {{s, s}, {s, s}}}));
}

}  // namespace
