// invmsteps: every step invm forms, handed over as it is formed; detm: the
// exact determinant.

#include <gmpxx.h>

#include <random>
#include <stdexcept>

#include "support.hpp"

namespace {

using namespace rmtest;

// One step as the watch saw it, its matrices copied.
struct seen {
    ratmat::invstage stage;
    int column;
    fraction pivot;
    // Empty where the step hands over a null pointer; the tests read them for forward and backward
    // steps.
    std::optional<owned> elementary, before;
    owned matrix;
};

// The width counts doubles, two to an entry, so a 2 x 2 matrix has width 4 and gives 2 columns
// here. The copy is what lets a step be checked later, when the routine has gone on working in the
// same matrices.
owned copy_of(const rmatrix* m) {
    owned o(m->rows, m->width / 2);
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->width / 2; ++c) o.set(r, c, ratmat::fractionat(m, r, c));
    return o;
}

// A type of its own, so that the random test can tell a matrix that needs a row exchange from one
// whose values grow too large.
struct stop_at_zero_pivot : std::runtime_error {
    stop_at_zero_pivot() : std::runtime_error("zero pivot") {}
};

// A value past the exact range ends the call instead of the process.
struct too_large : std::runtime_error {
    too_large() : std::runtime_error("too large") {}
};
// The constructor installs the throwing stop and keeps the one it replaces; the destructor puts
// that one back, also while an exception unwinds. It must therefore be alive during the call it
// guards.
struct failures_throw {
    failures_throw() : previous(ratmat::setfailurestop([](const char*, const char*) { throw too_large(); })) {}
    ~failures_throw() { ratmat::setfailurestop(previous); }
    ratmat::failurestop previous;
};

// Both members must be whole, since the conversion to mpz_class drops any fractional part, and the
// denominator must not be zero. GMP compares rationals correctly only in canonical form: -4/6
// becomes -2/3 here, and a negative denominator passes its sign to the numerator.
mpq_class value_of(fraction f) {
    mpq_class q(mpz_class(f.numerator), mpz_class(f.denominator));
    q.canonicalize();
    return q;
}

// Equal values entry by entry, whatever common factor beyond the table is left.
::testing::AssertionResult same_values(const owned& got, const owned& want) {
    // The bounds are those of got, so want must have at least as many rows and columns.
    for (int r = 0; r < got.rows(); ++r)
        for (int c = 0; c < got.cols(); ++c)
            if (value_of(got.at(r, c)) != value_of(want.at(r, c)))
                return ::testing::AssertionFailure() << "entry (" << r << ", " << c << ") is " << show(got.at(r, c))
                                                     << ", want " << show(want.at(r, c));
    return ::testing::AssertionSuccess();
}

// The callback for invmsteps; context must point to the std::vector<seen> that collects the steps.
// Every step must bring a matrix, while elementary and before may be null.
void record(const ratmat::invstep& s, void* context) {
    auto& steps = *static_cast<std::vector<seen>*>(context);
    const auto maybe = [](const rmatrix* m) { return m != nullptr ? std::optional<owned>(copy_of(m)) : std::nullopt; };
    // The step is stored before the throw below, so whoever catches it finds the zero pivot as the
    // last entry.
    steps.push_back({s.stage, s.column, s.pivot, maybe(s.elementary), maybe(s.before), copy_of(s.matrix)});
    // Ends the call where checkpivot would end the process.
    if (s.stage == ratmat::invstage::pivot && s.pivot.numerator == 0) throw stop_at_zero_pivot();
}

// w must be loaded first, and holds the inverse in w.result afterwards. If record throws, the
// steps collected here are lost with the local vector, which is why the test of the zero pivots
// makes the call itself.
std::vector<seen> steps_of(inverse_work& w) {
    std::vector<seen> steps;
    ratmat::invmsteps(w.source.get(), w.copy.get(), w.result.get(), w.transform.get(), w.elementary.get(),
                      w.previous.get(), w.scratch.get(), w.saved.get(), w.augmented.get(), w.work.get(), record,
                      &steps);
    return steps;
}

using stage = ratmat::invstage;

TEST(Invmsteps, HandsOverEveryMatrixOfTheTwoByTwoExample) {
    inverse_work w(2);
    w.load(owned{{{1, 1}, {2, 1}}, {{3, 1}, {4, 1}}});
    const std::vector<seen> s = steps_of(w);
    // One pivot and one forward step for each of the two columns, but a single backward step, as
    // column 0 has no row above it to clear.
    const stage order[] = {stage::augmented, stage::pivot,    stage::forward,           stage::pivot,
                           stage::forward,   stage::forwardtransform, stage::applied,   stage::upper,
                           stage::backward,  stage::backwardtransform, stage::inverse};
    // An assertion that stops the test, since the checks below index s up to 10.
    ASSERT_EQ(s.size(), std::size(order));
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].stage, order[i]) << "step " << i;

    EXPECT_TRUE(same_matrix(s[0].matrix, owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{3, 1}, {4, 1}, {0, 1}, {1, 1}}}));
    EXPECT_EQ(s[1].column, 0);
    EXPECT_TRUE(same_fraction(s[1].pivot, {1, 1}));
    // Row 1 takes -3 times row 0: 3 - 3 x 1 = 0 and 4 - 3 x 2 = -2, which is the next pivot.
    EXPECT_TRUE(same_matrix(*s[2].elementary, owned{{{1, 1}, {0, 1}}, {{-3, 1}, {1, 1}}}, true));  // E(0)
    EXPECT_TRUE(same_matrix(s[2].matrix, owned{{{1, 1}, {2, 1}}, {{0, 1}, {-2, 1}}}));           // E(0) X
    EXPECT_EQ(s[3].column, 1);
    EXPECT_TRUE(same_fraction(s[3].pivot, {-2, 1}));
    // The last column has no row below, so its step only scales: -2 x -1/2 = 1.
    EXPECT_TRUE(same_matrix(*s[4].elementary, owned{{{1, 1}, {0, 1}}, {{0, 1}, {-1, 2}}}, true));  // E(1)
    EXPECT_TRUE(same_matrix(s[4].matrix, owned{{{1, 1}, {2, 1}}, {{0, 1}, {1, 1}}}));
    // L is E(1) E(0), the later matrix on the left: its row 1 is -1/2 x (-3, 1) = (3/2, -1/2).
    EXPECT_TRUE(same_matrix(s[5].matrix, owned{{{1, 1}, {0, 1}}, {{3, 2}, {-1, 2}}}));  // L
    EXPECT_TRUE(same_matrix(s[6].matrix, owned{{{1, 1}, {2, 1}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}));
    EXPECT_TRUE(same_matrix(s[7].matrix, owned{{{1, 1}, {2, 1}}, {{0, 1}, {1, 1}}}));  // U
    EXPECT_EQ(s[8].column, 1);
    // Row 0 takes -2 times row 1, which clears the 2 above the diagonal of U.
    EXPECT_TRUE(same_matrix(*s[8].elementary, owned{{{1, 1}, {-2, 1}}, {{0, 1}, {1, 1}}}, true));  // F(1)
    EXPECT_TRUE(same_matrix(s[8].matrix, identity(2)));
    EXPECT_TRUE(same_matrix(s[9].matrix, owned{{{1, 1}, {-2, 1}}, {{0, 1}, {1, 1}}}));  // M
    // M times [U | L]: the right half of row 0 is (1, 0) - 2 x (3/2, -1/2) = (-2, 1).
    EXPECT_TRUE(same_matrix(s[10].matrix, owned{{{1, 1}, {0, 1}, {-2, 1}, {1, 1}}, {{0, 1}, {1, 1}, {3, 2}, {-1, 2}}}));
    EXPECT_TRUE(same_matrix(w.result, owned{{{-2, 1}, {1, 1}}, {{3, 2}, {-1, 2}}}));
}

TEST(Invmsteps, OrderOneHasOneForwardStepAndNoBackwardStep) {
    inverse_work w(1);
    w.load(owned{{{-2, 1}}});
    const std::vector<seen> s = steps_of(w);
    // Three steps fewer than order 2: one pivot, one forward and one backward step drop out, which
    // puts the backward transform at index 6.
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[2].stage, stage::forward);
    EXPECT_TRUE(same_matrix(*s[2].elementary, owned{{{-1, 2}}}));  // 1 x -1 over 1 x 2, as built
    EXPECT_EQ(s[6].stage, stage::backwardtransform);
    EXPECT_TRUE(same_matrix(w.result, owned{{{-1, 2}}}));
}

// Random matrices of the programs' kinds, of the orders 1 to 5.
owned draw(std::mt19937& g, int n, bool fractions) {
    std::uniform_int_distribution<int> numerator(-9, 9), denominator(1, 8);
    owned x(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            // A zero drawn on the diagonal becomes 1, which spares many matrices a zero pivot,
            // though elimination can still produce one. Fractions may come unreduced, such as 6/4.
            const int num = numerator(g);
            x.set(r, c, {static_cast<double>(r == c && num == 0 ? 1 : num),
                         fractions ? static_cast<double>(denominator(g)) : 1.0});
        }
    return x;
}

// The watched inverse is invm's, bytes for bytes; its steps are each other's
// products: L the forward elementary matrices' product, [U | L] and [I | X^-1]
// the transforms applied, and each step's matrix its elementary matrix times
// the one before.
TEST(Invmsteps, EqualsInvmAndItsStepsComposeAsTheyShould) {
    std::mt19937 g(2027);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        // The order repeats every 5 rounds and the kind every 2, so over 10 rounds each order
        // meets both whole and fractional entries, 30 times each in all.
        const int n = 1 + round % 5;
        const owned x = draw(g, n, round % 2 == 1);
        inverse_work plain(n), watched(n);
        plain.load(x);
        watched.load(x);
        std::vector<seen> s;
        try {
            // The guard ends with the try block, so the earlier stop is back in place before
            // plain.invert() runs. That call is reached only when the watched run got through the
            // same matrix without a zero pivot or a value too large.
            const failures_throw beyond;
            s = steps_of(watched);
        } catch (const stop_at_zero_pivot&) {
            continue;  // needs a row exchange
        } catch (const too_large&) {
            continue;
        }
        plain.invert();
        ASSERT_TRUE(same_matrix(watched.result, plain.result)) << "round " << round;
        // before is the matrix the next elementary matrix must multiply; lower is the product of
        // the forward ones so far.
        owned before = x, lower = identity(n);
        for (const seen& step : s) {
            if (step.stage == stage::forward || step.stage == stage::backward) {
                // The step must name as its input exactly what the step before it produced, which
                // links the steps into one chain.
                EXPECT_TRUE(same_matrix(*step.before, before)) << "round " << round << " column " << step.column;
                owned product(n, n);
                ratmat::mulm(step.elementary->get(), before.get(), product.get());
                EXPECT_TRUE(same_matrix(step.matrix, product)) << "round " << round << " column " << step.column;
                before = step.matrix;
            }
            if (step.stage == stage::forward) {
                owned l(n, n);
                ratmat::mulm(step.elementary->get(), lower.get(), l.get());
                lower = l;
            }
            if (step.stage == stage::forwardtransform) {
                EXPECT_TRUE(same_values(step.matrix, lower)) << "round " << round;
                before = identity(n);  // the backward pass starts from U, handed over next
            }
            if (step.stage == stage::upper) before = step.matrix;
        }
        // For order 1 there is no backward step, so before is still U here, and U must itself be
        // the identity.
        EXPECT_TRUE(same_values(before, identity(n))) << "round " << round;  // F(1) ... U = I
        owned right(n, n);
        ratmat::rhalfm(s.back().matrix.get(), right.get());
        EXPECT_TRUE(same_matrix(right, plain.result)) << "round " << round;
        ++compared;
    }
    // Skipped rounds do not count, so this fails once 50 or more of the 300 are skipped, and the
    // test cannot pass by comparing almost nothing.
    EXPECT_GT(compared, 250);
}

struct stop_case {
    const char* what;
    owned x;
    // Counted from 0, so it is also the number of forward steps expected before the stop.
    int column;        // of the zero pivot
    owned as_far;      // the target when it is met
};
// GoogleTest finds this through the argument's namespace and prints the case by its description
// instead of as raw bytes.
void PrintTo(const stop_case& c, std::ostream* os) { *os << c.what; }

class InvmstepsStop : public ::testing::TestWithParam<stop_case> {};

TEST_P(InvmstepsStop, HandsOverTheZeroPivotAndTheTargetAsFarAsItGot) {
    const auto& c = GetParam();
    inverse_work w(c.x.rows());
    w.load(c.x);
    // Declared outside the call, so the steps recorded up to the throw survive it.
    std::vector<seen> s;
    EXPECT_THROW(
        ratmat::invmsteps(w.source.get(), w.copy.get(), w.result.get(), w.transform.get(), w.elementary.get(),
                          w.previous.get(), w.scratch.get(), w.saved.get(), w.augmented.get(), w.work.get(),
                          record, &s),
        stop_at_zero_pivot);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().stage, stage::pivot);
    EXPECT_EQ(s.back().column, c.column);
    EXPECT_TRUE(same_matrix(s.back().matrix, c.as_far));
    // Each column before it was a forward step.
    int forward = 0;
    for (const seen& step : s) forward += step.stage == stage::forward ? 1 : 0;
    EXPECT_EQ(forward, c.column);
}

// Singular matrices and those that merely need a row exchange stop alike. In the 3 x 3 exchange
// case, row 1 becomes (2, 4, 1) - 2 x (1, 2, 3) = (0, 0, -5), a zero pivot in column 1, although
// row 2 holds -1 below it. In the last case row 2 is the sum of the other two, so it is all zeros
// by column 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvmstepsStop,
    ::testing::Values(
        stop_case{"singular, column 1", owned{{{1, 1}, {2, 1}}, {{2, 1}, {4, 1}}}, 1,
                  owned{{{1, 1}, {2, 1}}, {{0, 1}, {0, 1}}}},
        stop_case{"a row exchange, column 0", owned{{{0, 1}, {1, 1}}, {{1, 1}, {0, 1}}}, 0,
                  owned{{{0, 1}, {1, 1}}, {{1, 1}, {0, 1}}}},
        stop_case{"a row exchange, column 1 of 3",
                  owned{{{1, 1}, {2, 1}, {3, 1}}, {{2, 1}, {4, 1}, {1, 1}}, {{1, 1}, {1, 1}, {1, 1}}}, 1,
                  owned{{{1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {0, 1}, {-5, 1}}, {{0, 1}, {-1, 1}, {-2, 1}}}},
        stop_case{"singular, column 2 of 3",
                  owned{{{1, 1}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}, {2, 1}}}, 2,
                  owned{{{1, 1}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}, {1, 1}}, {{0, 1}, {0, 1}, {0, 1}}}}));

// ---- detm -------------------------------------------------------------------

mpq_class exact_det(const owned& x) {
    // Gaussian elimination on GMP rationals, a reference that does not use the library's
    // arithmetic. The determinant is the product of the pivots, negated once for each row
    // exchange.
    const int n = x.rows();
    std::vector<std::vector<mpq_class>> a(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            a[static_cast<std::size_t>(r)].push_back(value_of(x.at(r, c)));
        }
    mpq_class det = 1;
    for (int j = 0; j < n; ++j) {
        int p = j;
        while (p < n && a[static_cast<std::size_t>(p)][static_cast<std::size_t>(j)] == 0) ++p;
        // No row from j down has a nonzero entry in this column, so the matrix is singular.
        if (p == n) return 0;
        if (p != j) {
            std::swap(a[static_cast<std::size_t>(p)], a[static_cast<std::size_t>(j)]);
            det = -det;
        }
        const auto& pivot_row = a[static_cast<std::size_t>(j)];
        det *= pivot_row[static_cast<std::size_t>(j)];
        // Subtracting a multiple of the pivot row leaves the determinant as it is. For rows (1, 2)
        // and (3, 4), m is 3 and the second pivot 4 - 3 x 2 = -2, so the result is 1 x -2 = -2.
        for (int k = j + 1; k < n; ++k) {
            auto& row = a[static_cast<std::size_t>(k)];
            const mpq_class m = row[static_cast<std::size_t>(j)] / pivot_row[static_cast<std::size_t>(j)];
            for (int c = j; c < n; ++c) row[static_cast<std::size_t>(c)] -= m * pivot_row[static_cast<std::size_t>(c)];
        }
    }
    return det;
}

::testing::AssertionResult determinant_is(const owned& x, const mpq_class& want) {
    owned work(x.rows(), x.rows());
    const owned before = x;
    const fraction got = ratmat::detm(x.get(), work.get());
    if (!same_matrix(x, before)) return ::testing::AssertionFailure() << "the source changed";
    // Checked before value_of, which would hide a negative denominator by moving its sign and
    // cannot take a zero one.
    if (got.denominator <= 0) return ::testing::AssertionFailure() << "denominator " << show(got.denominator);
    if (value_of(got) != want) return ::testing::AssertionFailure() << "got " << show(got) << ", want " << want.get_str();
    // By value 0/5 would pass the comparison above, so the form 0/1 needs a check of its own.
    if (want == 0 && !same_fraction(got, {0, 1})) return ::testing::AssertionFailure() << "zero as " << show(got);
    return ::testing::AssertionSuccess();
}

TEST(Detm, SmallCases) {
    EXPECT_TRUE(determinant_is(owned{{{-4, 6}}}, mpq_class(-2, 3)));
    EXPECT_TRUE(determinant_is(owned{{{1, 1}, {2, 1}}, {{3, 1}, {4, 1}}}, -2));
    EXPECT_TRUE(determinant_is(owned{{{1, 1}, {2, 1}}, {{2, 1}, {4, 1}}}, 0));
    EXPECT_TRUE(determinant_is(owned{{{0, 1}, {1, 1}}, {{1, 1}, {0, 1}}}, -1));  // one exchange
    // Two exchanges: the sign comes back.
    EXPECT_TRUE(determinant_is(owned{{{0, 1}, {1, 1}, {0, 1}}, {{0, 1}, {0, 1}, {1, 1}}, {{1, 1}, {0, 1}, {0, 1}}}, 1));
    EXPECT_TRUE(determinant_is(owned{{{0, 1}, {0, 1}}, {{0, 5}, {3, 1}}}, 0));  // a zero column
    EXPECT_TRUE(determinant_is(identity(5), 1));
    // 1/2 x 1/5 - 1/3 x 1/4 = 1/60, so the products must be brought to a common denominator.
    EXPECT_TRUE(determinant_is(owned{{{1, 2}, {1, 3}}, {{1, 4}, {1, 5}}}, mpq_class(1, 10) - mpq_class(1, 12)));
}

TEST(Detm, EqualsTheExactDeterminantOfRandomMatrices) {
    std::mt19937 g(7);
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + round % 5;
        owned x = draw(g, n, round % 2 == 1);
        // The last row becomes twice the first, so the determinant is 0. Order 1 is left out
        // because its only row would just be doubled, which does not make it singular.
        if (round % 7 == 0 && n > 1)  // singular: a row repeated, scaled
            for (int c = 0; c < n; ++c) x.set(n - 1, c, {2 * x.at(0, c).numerator, x.at(0, c).denominator});
        EXPECT_TRUE(determinant_is(x, exact_det(x))) << "round " << round;
    }
}

TEST(Detm, MembersPastTwoTo53StayExact) {
    const double big = 0x1p53;
    // The numerator 2^53 (2^53 - 3) is not divisible by 3, so the result keeps the denominator 3.
    // Its odd factor fits in the 53 bits of a double's significand.
    const owned x{{{big, 1}, {big / 2, 1}}, {{2, 1}, {big, 3}}};
    // 2^106 / 3 - 2^53 = 2^53 (2^53 - 3) / 3, which doubles hold.
    EXPECT_TRUE(determinant_is(x, mpq_class(mpz_class(big) * mpz_class(big), 3) - mpz_class(big)));
}

}  // namespace
