// Inverse by elimination: its passes step by step and the composed inverse.

#include "support.hpp"

namespace {

using namespace rmtest;

// The six matrices of one elimination pass over target x.
struct pass_work {
    // The passes overwrite their target, so it starts as x, while the five work matrices only need
    // its order.
    explicit pass_work(const owned& x)
        : transform(x.rows(), x.rows()), elementary(x.rows(), x.rows()), previous(x.rows(), x.rows()),
          scratch(x.rows(), x.rows()), saved(x.rows(), x.rows()), target(x) {}
    void down() {
        ratmat::elimdown(transform.get(), elementary.get(), previous.get(), scratch.get(), saved.get(),
                         target.get());
    }
    void up() {
        ratmat::elimup(transform.get(), elementary.get(), previous.get(), scratch.get(), saved.get(),
                       target.get());
    }
    owned transform, elementary, previous, scratch, saved, target;
};

// Each entry is a numerator and a denominator. The determinant is 1*4 - 2*3 = -2, which is where
// the halves in the inverse come from.
const owned example{{{1, 1}, {2, 1}}, {{3, 1}, {4, 1}}};

// Runs the inverse by hand, one library call at a time, and checks what each call leaves behind.
// The order matters, since every step reads matrices written by the ones before it.
TEST(Inverse, TwoByTwoStepByStep) {
    inverse_work w(2);
    w.load(example);

    // augm is expected to put the source beside an identity and to leave that identity in the
    // transform as well.
    ratmat::augm(w.source.get(), w.transform.get(), w.augmented.get());
    EXPECT_TRUE(same_matrix(w.augmented, owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{3, 1}, {4, 1}, {0, 1}, {1, 1}}}));
    EXPECT_TRUE(same_matrix(w.transform, identity(2)));

    ratmat::elimdown(w.transform.get(), w.elementary.get(), w.previous.get(), w.scratch.get(), w.saved.get(),
                     w.source.get());
    // E(0), as built: -3/1 below the diagonal 1/1.
    EXPECT_TRUE(same_matrix(w.elementary, owned{{{1, 1}, {0, 1}}, {{-3, 1}, {1, 1}}}, true));
    // The transform before its last product is E(1): the pivot -2/1 gives -1/2.
    EXPECT_TRUE(same_matrix(w.previous, owned{{{1, 1}, {0, 1}}, {{0, 1}, {-1, 2}}}));
    // E(1) E(0): the second row is -1/2 times (-3, 1), so 3/2 and -1/2.
    EXPECT_TRUE(same_matrix(w.transform, owned{{{1, 1}, {0, 1}}, {{3, 2}, {-1, 2}}}));  // L
    // The second row is (3, 4) - 3 * (1, 2) = (0, -2). The pivot -2 is still there because only
    // E(0) has been applied.
    EXPECT_TRUE(same_matrix(w.source, owned{{{1, 1}, {2, 1}}, {{0, 1}, {-2, 1}}}));    // E(0) X
    EXPECT_TRUE(same_matrix(w.saved, example));

    // L times [X | I] carries U in the left half and L itself in the right half.
    ratmat::mulm(w.transform.get(), w.augmented.get(), w.work.get());
    EXPECT_TRUE(same_matrix(w.work, owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}));

    // The source no longer holds X after elimdown, so U is computed from the copy.
    ratmat::mulm(w.transform.get(), w.copy.get(), w.source.get());
    EXPECT_TRUE(same_matrix(w.source, owned{{{1, 1}, {2, 1}}, {{0, 1}, {1, 1}}}));  // U

    ratmat::elimup(w.transform.get(), w.elementary.get(), w.previous.get(), w.scratch.get(), w.saved.get(),
                   w.source.get());
    // Order 2 has one sweep with one column, so M is F(1) alone: the 2 above the diagonal,
    // negated.
    EXPECT_TRUE(same_matrix(w.transform, owned{{{1, 1}, {-2, 1}}, {{0, 1}, {1, 1}}}));  // M

    // The first row is (1, 2, 1, 0) - 2 * (0, 1, 3/2, -1/2) = (1, 0, -2, 1). The left half is now
    // the identity and the right half the inverse.
    ratmat::mulm(w.transform.get(), w.work.get(), w.augmented.get());
    EXPECT_TRUE(same_matrix(w.augmented, owned{{{1, 1}, {0, 1}, {-2, 1}, {1, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}));

    ratmat::rhalfm(w.augmented.get(), w.result.get());
    EXPECT_TRUE(same_matrix(w.result, owned{{{-2, 1}, {1, 1}}, {{3, 2}, {-1, 2}}}));
}

// The composed call must leave the same intermediate results as the steps above, so the work
// matrices are checked along with the result.
TEST(Inverse, TwoByTwoComposedLeavesEveryMatrixAsItsSteps) {
    inverse_work w(2);
    w.load(example);
    w.invert();
    EXPECT_TRUE(same_matrix(w.result, owned{{{-2, 1}, {1, 1}}, {{3, 2}, {-1, 2}}}));
    EXPECT_TRUE(same_matrix(w.augmented, owned{{{1, 1}, {0, 1}, {-2, 1}, {1, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}));
    EXPECT_TRUE(same_matrix(w.work, owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}));
    EXPECT_TRUE(same_matrix(w.transform, owned{{{1, 1}, {-2, 1}}, {{0, 1}, {1, 1}}}));
    // elimup runs last and saves its own input, so U has replaced the X that elimdown saved.
    EXPECT_TRUE(same_matrix(w.saved, owned{{{1, 1}, {2, 1}}, {{0, 1}, {1, 1}}}));
    EXPECT_TRUE(same_matrix(w.source, identity(2)));  // F(1) U
    EXPECT_TRUE(same_matrix(w.copy, example));
    // The source is used up by the inversion; copying back from the copy restores it.
    ratmat::copym(w.copy.get(), w.source.get());
    EXPECT_TRUE(same_matrix(w.source, example));
}

// One matrix and its expected inverse, written in normal form even where x is not reduced.
struct inverse_case {
    const char* what;
    owned x, want;
};
// GoogleTest finds this function by its name and argument type and prints a case as its text
// instead of its bytes.
void PrintTo(const inverse_case& c, std::ostream* os) { *os << c.what; }

class Invm : public ::testing::TestWithParam<inverse_case> {};

// The copy is compared with the input too, because U is computed from it in the middle of the
// inversion.
TEST_P(Invm, GivesTheNormalisedInverseAndKeepsTheCopy) {
    const auto& c = GetParam();
    inverse_work w(c.x.rows());
    w.load(c.x);
    w.invert();
    EXPECT_TRUE(same_matrix(w.result, c.want)) << c.what;
    EXPECT_TRUE(same_matrix(w.copy, c.x)) << c.what;
}

// The negative pivot with an entry below, worked through: the determinant of (-2, 1; 4, 3) is -10,
// so the inverse is (3, -1; -4, -2) over -10, which reduces to -3/10, 1/10, 2/5 and 1/5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Invm,
    ::testing::Values(
        inverse_case{"identity of order 1", identity(1), identity(1)},
        inverse_case{"identity of order 4", identity(4), identity(4)},
        inverse_case{"a negative pivot", owned{{{-2, 1}}}, owned{{{-1, 2}}}},
        inverse_case{"an unreduced negative pivot", owned{{{-4, 6}}}, owned{{{-3, 2}}}},
        inverse_case{"a negative pivot with an entry below", owned{{{-2, 1}, {1, 1}}, {{4, 1}, {3, 1}}},
                     owned{{{-3, 10}, {1, 10}}, {{2, 5}, {1, 5}}}},
        inverse_case{"unreduced entries", owned{{{4, 6}, {0, 1}}, {{0, 3}, {2, 4}}},
                     owned{{{3, 2}, {0, 1}}, {{0, 1}, {2, 1}}}},
        inverse_case{"unreduced off the diagonal", owned{{{2, 2}, {3, 6}}, {{0, 7}, {5, 5}}},
                     owned{{{1, 1}, {-1, 2}}, {{0, 1}, {1, 1}}}},
        inverse_case{"order 3", owned{{{2, 1}, {1, 1}, {1, 1}}, {{1, 1}, {3, 1}, {2, 1}}, {{1, 1}, {0, 1}, {0, 1}}},
                     owned{{{0, 1}, {0, 1}, {1, 1}}, {{-2, 1}, {1, 1}, {3, 1}}, {{3, 1}, {-1, 1}, {-5, 1}}}},
        inverse_case{"order 4 with fractions",
                     owned{{{1, 2}, {-2, 3}, {1, 1}, {0, 1}},
                           {{3, 4}, {2, 1}, {-1, 5}, {1, 1}},
                           {{0, 1}, {1, 3}, {5, 2}, {-1, 1}},
                           {{2, 1}, {1, 1}, {1, 7}, {3, 2}}},
                     owned{{{-2366, 775}, {-344, 155}, {716, 775}, {1624, 775}},
                           {{-2823, 3100}, {9, 310}, {549, 1550}, {168, 775}},
                           {{119, 62}, {35, 31}, {-7, 31}, {-28, 31}},
                           {{6967, 1550}, {439, 155}, {-1121, 775}, {-1694, 775}}}}));

// With zeros below a diagonal of ones the forward pass has nothing to do: L is the identity and M
// alone is the inverse. Its corner entry is 2*4 - 3 = 5.
TEST(Invm, UpperTriangularWithUnitDiagonalNeedsNoForwardTransform) {
    const owned x{{{1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {4, 1}}, {{0, 1}, {0, 1}, {1, 1}}};
    const owned want{{{1, 1}, {-2, 1}, {5, 1}}, {{0, 1}, {1, 1}, {-4, 1}}, {{0, 1}, {0, 1}, {1, 1}}};
    inverse_work w(3);
    w.load(x);
    w.invert();
    EXPECT_TRUE(same_matrix(w.result, want));
    EXPECT_TRUE(same_matrix(w.transform, want));  // M
    owned l(3, 3);
    // The right half of work holds L, as work is L times [X | I].
    ratmat::rhalfm(w.work.get(), l.get());
    EXPECT_TRUE(same_matrix(l, identity(3)));
}

// The expected elementary matrix is written with the members as multiplied, so reducing an entry
// here would change what the case checks.
struct pivot_case {
    const char* what;
    owned x, elementary;  // E(0) as built, unreduced
};
void PrintTo(const pivot_case& c, std::ostream* os) { *os << c.what; }

class Elimdown : public ::testing::TestWithParam<pivot_case> {};

// The last sweep handles the first column only, so E(0) is what remains in elementary after the
// whole pass.
TEST_P(Elimdown, BuildsTheFirstElementaryMatrixUnreduced) {
    const auto& c = GetParam();
    pass_work p(c.x);
    p.down();
    EXPECT_TRUE(same_matrix(p.elementary, c.elementary, true)) << c.what;
    EXPECT_TRUE(same_matrix(p.saved, c.x)) << c.what;
}

// In the last case the pivot 4/6 puts 6/4 on the diagonal, and the 2/3 below it becomes -2/3 times
// 6/4, kept as -12/12. A negative pivot moves its sign to the numerator: -4/6 gives -6/4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Elimdown,
    ::testing::Values(
        pivot_case{"a negative pivot", owned{{{-2, 1}}}, owned{{{-1, 2}}}},
        pivot_case{"an unreduced negative pivot", owned{{{-4, 6}}}, owned{{{-6, 4}}}},
        pivot_case{"entries below a negative pivot", owned{{{-2, 1}, {1, 1}}, {{4, 1}, {3, 1}}},
                   owned{{{-1, 2}, {0, 1}}, {{4, 2}, {1, 1}}}},
        pivot_case{"an unreduced positive pivot", owned{{{4, 6}, {1, 1}}, {{2, 3}, {2, 1}}},
                   owned{{{6, 4}, {0, 1}}, {{-12, 12}, {1, 1}}}}));

// E(0) turns the second row into 2 * (-2, 1) + (4, 3) = (0, 5). The target keeps that 5, while the
// transform also includes E(1), which divides its second row by 5.
TEST(Elimdown, LeavesTheTargetAfterTheFirstStepAndTheForwardTransform) {
    pass_work p(owned{{{-2, 1}, {1, 1}}, {{4, 1}, {3, 1}}});
    p.down();
    EXPECT_TRUE(same_matrix(p.target, owned{{{1, 1}, {-1, 2}}, {{0, 1}, {5, 1}}}));
    EXPECT_TRUE(same_matrix(p.transform, owned{{{-1, 2}, {0, 1}}, {{2, 5}, {1, 5}}}));
}

TEST(Elimup, ClearsColumnsFromTheLastAndGivesTheBackwardTransform) {
    const owned u{{{1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {4, 1}}, {{0, 1}, {0, 1}, {1, 1}}};
    pass_work p(u);
    p.up();
    // F(1) F(2): the corner is -3 + (-2)(-4) = 5.
    EXPECT_TRUE(same_matrix(p.transform, owned{{{1, 1}, {-2, 1}, {5, 1}}, {{0, 1}, {1, 1}, {-4, 1}}, {{0, 1}, {0, 1}, {1, 1}}}));
    // F(2) U, and F(2) as built.
    EXPECT_TRUE(same_matrix(p.target, owned{{{1, 1}, {2, 1}, {0, 1}}, {{0, 1}, {1, 1}, {0, 1}}, {{0, 1}, {0, 1}, {1, 1}}}));
    // The last sweep clears only the last column, so elementary ends as F(2), with 3 and 4 negated
    // above the diagonal.
    EXPECT_TRUE(same_matrix(p.elementary, owned{{{1, 1}, {0, 1}, {-3, 1}}, {{0, 1}, {1, 1}, {-4, 1}}, {{0, 1}, {0, 1}, {1, 1}}}, true));
    EXPECT_TRUE(same_matrix(p.saved, u));
}

// One row has nothing above its diagonal, so the transform must be the identity and the target
// unchanged.
TEST(Elimup, OrderOneRunsNoSweep) {
    pass_work p(owned{{{1, 1}}});
    p.up();
    EXPECT_TRUE(same_matrix(p.transform, identity(1)));
    EXPECT_TRUE(same_matrix(p.target, owned{{{1, 1}}}));
}

TEST(Checkpivot, ANonzeroPivotReturnsSilently) {
    // The last value has a tiny numerator over a zero denominator: it must still count as nonzero,
    // and the denominator must not matter.
    for (fraction pivot : {fraction{1, 1}, fraction{-3, 2}, fraction{1e-300, 0}}) {
        EXPECT_EQ(capture_stdout([&] { ratmat::checkpivot(pivot); }), "") << show(pivot);
    }
}

}  // namespace
