// Random operands against GMP's exact rationals: every computed value is the
// exact one, is stored as the normal form prescribes, and the inverse times
// its matrix is the identity exactly.

#include "support.hpp"

#include <gmpxx.h>

#include <random>

namespace {

using namespace rmtest;

// Members are whole, so the conversion from double is exact. The denominator must not be zero,
// since canonicalize divides by the common factor. A negative zero becomes plain 0 here, so
// comparing two values says nothing about the sign of a zero.
mpq_class value(fraction f) {
    mpq_class v{mpz_class{f.numerator}, mpz_class{f.denominator}};
    // GMP's rational arithmetic and comparison expect canonical form: 4/-6 has to become -2/3
    // before it is used.
    v.canonicalize();
    return v;
}

// A stored result: whole, finite members, a positive denominator, no common
// prime up to 9973, zero over 1.
::testing::AssertionResult stored_normal(fraction f) {
    const double n = f.numerator, d = f.denominator;
    // The finite test is needed beside the trunc test because an infinity equals its own trunc. It
    // also has to come before the conversion to whole numbers below.
    if (!std::isfinite(n) || !std::isfinite(d) || n != std::trunc(n) || d != std::trunc(d))
        return ::testing::AssertionFailure() << show(f) << " does not hold whole members";
    // Written as a negation so that zero, negative zero and negative denominators are all refused.
    if (!(d > 0)) return ::testing::AssertionFailure() << show(f) << " has no positive denominator";
    // -0.0 compares equal to 0, so -0/1 passes here; the sign of a zero is left to the comparison
    // with the model.
    if (n == 0) {
        if (d != 1) return ::testing::AssertionFailure() << show(f) << " is a zero not over 1";
        return ::testing::AssertionSuccess();
    }
    // A common factor made of larger primes is allowed to remain. 20014/100140049, which is 2 *
    // 10007 over 10007 squared, has g = 10007 and passes.
    const wide g = gcd(of(n).v, of(d).v);
    for (std::int64_t p : reference_primes())
        if (g % p == 0) return ::testing::AssertionFailure() << show(f) << " keeps the factor " << p;
    return ::testing::AssertionSuccess();
}

// rndsigned(n): 0, odd r as drawn, even r negated.
int rndsigned(std::mt19937_64& gen, int n) {
    // n must be positive. For n = 6 the possible results are 0, 1, -2, 3, -4 and 5, so the
    // magnitude stays below n and -1 cannot occur.
    const int r = static_cast<int>(gen() % static_cast<std::uint64_t>(n));
    return r % 2 ? r : -r;
}

// Operand members of several kinds, all below 2^53 in magnitude.
class operands {
public:
    explicit operands(std::uint64_t seed) : gen_(seed) {}

    // An entry as the programs draw them.
    fraction small() {
        const int n = rndsigned(gen_, 100);
        // The absolute value is never 0, because rndsigned cannot return -1: a draw of 0 gives 1,
        // -2 gives 1, and 97 gives 98. Denominators therefore lie in 1 to 98, and about a quarter
        // are forced to 1.
        const double d = gen_() % 4 == 0 ? 1.0 : std::abs(rndsigned(gen_, 98) + 1);
        // About one denominator in ten is negative, so the sign step of the routines is exercised
        // too.
        return {static_cast<double>(n), gen_() % 10 == 0 ? -d : d};
    }

    // Keeps the top bits of the draw, giving 0 to 2^bits - 1. bits must be 1 to 63: 0 would shift
    // by the full width of the word, and 64 could overflow the signed result.
    std::int64_t up_to(unsigned bits) { return static_cast<std::int64_t>(gen_() >> (64 - bits)); }
    std::int64_t signed_up_to(unsigned bits) { return gen_() % 2 ? up_to(bits) : -up_to(bits); }
    // The added 1 keeps denominators and factors away from 0; the range is 1 to 2^bits inclusive.
    std::int64_t positive_up_to(unsigned bits) { return 1 + up_to(bits); }
    // Both bounds are included, and lo must not exceed hi.
    unsigned bits(unsigned lo, unsigned hi) { return lo + static_cast<unsigned>(gen_() % (hi - lo + 1)); }

    // A pair of operands whose exact results often fit although their cross
    // products do not.
    std::pair<fraction, fraction> pair() {
        switch (gen_() % 6) {
            case 0: return {small(), small()};
            case 1: {  // one large denominator
                // Both fractions share d. a/d + b/d has the cross sum (a + b) d over d * d, with
                // terms up to about 2^103, while (a + b)/d itself stays within 53 bits.
                const double d = static_cast<double>(positive_up_to(bits(30, 52)));
                return {{static_cast<double>(signed_up_to(51)), d}, {static_cast<double>(signed_up_to(51)), d}};
            }
            case 2: {  // large numerators over small denominators
                // Only the denominators of x and y are used, so they keep the signs and the
                // frequent 1 that small() gives.
                const fraction x = small(), y = small();
                return {{static_cast<double>(signed_up_to(bits(20, 52))), x.denominator},
                        {static_cast<double>(signed_up_to(bits(20, 52))), y.denominator}};
            }
            case 3: {  // a large common part in the denominators
                // 45 bits is the room left by the small part: 98 * 2^45 is below 2^52, so the
                // product of c and the denominator is still exact in a double.
                const std::int64_t c = positive_up_to(bits(20, 45));
                const fraction x = small(), y = small();
                return {{static_cast<double>(signed_up_to(40)), static_cast<double>(c) * std::fabs(x.denominator)},
                        {static_cast<double>(signed_up_to(40)), static_cast<double>(c) * std::fabs(y.denominator)}};
            }
            case 4: {  // a large factor that cancels in a product
                // x carries c in its numerator and y carries it in its denominator, so the product
                // x * y loses it. With x = 3c/4 and y = 5/(7c) the unreduced product is 15c/(28c),
                // and the result is 15/28.
                const std::int64_t c = positive_up_to(bits(20, 45));
                const fraction x = small(), y = small();
                return {{x.numerator * static_cast<double>(c), std::fabs(x.denominator)},
                        {y.numerator, std::fabs(y.denominator) * static_cast<double>(c)}};
            }
            default:  // anything up to 2^53
                return {{static_cast<double>(signed_up_to(53)), static_cast<double>(positive_up_to(52))},
                        {static_cast<double>(signed_up_to(53)), static_cast<double>(positive_up_to(52))}};
        }
    }

    // Hands out the engine itself, not a copy, so shapes and operands are drawn from one sequence
    // and a seed fixes the whole test.
    std::mt19937_64& gen() { return gen_; }

private:
    std::mt19937_64 gen_;
};

// Checks one computed entry against the model's bits and GMP's value.
::testing::AssertionResult computed(fraction got, const std::optional<fraction>& model, const mpq_class& want) {
    // The model is dereferenced unchecked, so a caller must have tested it or know that its
    // operands are small enough to give a result.
    if (auto same = same_fraction(got, *model); !same) return same;
    // This comparison does not depend on the model, so an error that the model and the routine
    // share still shows.
    if (value(got) != want)
        return ::testing::AssertionFailure() << show(got) << " is not the exact value " << want.get_str();
    return stored_normal(got);
}

TEST(Differential, FractionAndElementwiseOperations) {
    operands draw(0x5eed0001);
    // The counters stand for addf, addm, subm and smulm, in that order.
    int checked[4] = {0, 0, 0, 0};
    constexpr int rounds = 20000;
    for (int i = 0; i < rounds; ++i) {
        const auto [x, y] = draw.pair();
        const owned mx{{x}}, my{{y}};
        owned out(1, 1);
        SCOPED_TRACE(show(x) + " with " + show(y));

        // An operation is called only where its model has a result; other rounds are passed over
        // for that operation and do not count.
        if (const auto model = model_addf(x, y)) {
            ASSERT_TRUE(computed(ratmat::addf(x, y), model, value(x) + value(y))) << "addf";
            ++checked[0];
        }
        if (const auto model = model_cross_sum(x, y)) {
            ratmat::addm(mx.get(), my.get(), out.get());
            ASSERT_TRUE(computed(out.at(0, 0), model, value(x) + value(y))) << "addm";
            ++checked[1];
        }
        if (const auto model = model_difference(x, y)) {
            ratmat::subm(mx.get(), my.get(), out.get());
            ASSERT_TRUE(computed(out.at(0, 0), model, value(x) - value(y))) << "subm";
            ++checked[2];
        }
        if (const auto model = model_scaled(y.numerator, y.denominator, x)) {
            // y is the scalar and x the matrix entry, which is why the model above takes y's
            // members first.
            ratmat::smulm(y.numerator, y.denominator, mx.get(), out.get());
            ASSERT_TRUE(computed(out.at(0, 0), model, value(x) * value(y))) << "smulm";
            ++checked[3];
        }
    }
    // Skipped rounds must not let the test pass without checking much: each operation needs more
    // than 4000 of the 20000 rounds.
    for (int c : checked) EXPECT_GT(c, rounds / 5);
}

owned random_matrix(operands& draw, int rows, int cols, bool large) {
    owned m(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) m.set(r, c, large ? draw.pair().first : draw.small());
    return m;
}

TEST(Differential, ElementwiseMatrices) {
    operands draw(0x5eed0002);
    for (int i = 0; i < 500; ++i) {
        const int rows = 1 + static_cast<int>(draw.gen()() % 5), cols = 1 + static_cast<int>(draw.gen()() % 5);
        const owned a = random_matrix(draw, rows, cols, false), b = random_matrix(draw, rows, cols, false);
        const fraction k = draw.small();
        // The results go to matrices of their own, because the loops below read a and b again to
        // work out what was expected.
        owned sum(rows, cols), difference(rows, cols), multiple(rows, cols);
        ratmat::addm(a.get(), b.get(), sum.get());
        ratmat::subm(a.get(), b.get(), difference.get());
        ratmat::smulm(k.numerator, k.denominator, a.get(), multiple.get());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const fraction x = a.at(r, c), y = b.at(r, c);
                // The models are used here without a test for a result. Entries from small() have
                // numerators up to 99 and denominators up to 98, so a cross sum is at most 19404
                // over 9604 and always fits.
                ASSERT_TRUE(computed(sum.at(r, c), model_cross_sum(x, y), value(x) + value(y)));
                ASSERT_TRUE(computed(difference.at(r, c), model_difference(x, y), value(x) - value(y)));
                ASSERT_TRUE(computed(multiple.at(r, c), model_scaled(k.numerator, k.denominator, x),
                                     value(x) * value(k)));
            }
        }
    }
}

TEST(Differential, Products) {
    operands draw(0x5eed0003);
    int checked = 0;
    constexpr int rounds = 3000;
    for (int i = 0; i < rounds; ++i) {
        auto& gen = draw.gen();
        const int rows = 1 + static_cast<int>(gen() % 5), inner = 1 + static_cast<int>(gen() % 5),
                  cols = 1 + static_cast<int>(gen() % 5);
        const bool large = gen() % 2 == 0;
        owned a(rows, inner), b(inner, cols);
        if (large) {
            // Column k of a carries a large factor that row k of b cancels.
            for (int k = 0; k < inner; ++k) {
                // A single c serves the whole of index k, so it cancels within every term a(r, k)
                // * b(k, j), while the stored members reach about 2^52.
                const double c = static_cast<double>(draw.positive_up_to(draw.bits(20, 45)));
                for (int r = 0; r < rows; ++r) {
                    const fraction x = draw.small();
                    a.set(r, k, {x.numerator * c, x.denominator});
                }
                for (int j = 0; j < cols; ++j) {
                    const fraction y = draw.small();
                    b.set(k, j, {y.numerator, y.denominator * c});
                }
            }
        } else {
            a = random_matrix(draw, rows, inner, false);
            b = random_matrix(draw, inner, cols, false);
        }
        const auto model = model_product(a, b);
        // Without a model result there is nothing to compare, so mulm is not called for these
        // operands.
        if (!model) continue;
        owned c(rows, cols);
        ratmat::mulm(a.get(), b.get(), c.get());
        for (int r = 0; r < rows; ++r) {
            for (int j = 0; j < cols; ++j) {
                // The exact sum is formed in GMP from the operands themselves, independently of
                // the order in which mulm reduces its partial results.
                mpq_class want = 0;
                for (int k = 0; k < inner; ++k) want += value(a.at(r, k)) * value(b.at(k, j));
                ASSERT_TRUE(computed(c.at(r, j), model->at(r, j), want)) << "entry (" << r << ", " << j << ")";
            }
        }
        ++checked;
    }
    // More than 1500 of the 3000 rounds must really have been compared.
    EXPECT_GT(checked, rounds / 2);
}

// Gauss-Jordan without row exchanges in GMP; empty when a pivot is 0, that is
// when a leading block is singular.
std::optional<std::vector<std::vector<mpq_class>>> gmp_inverse(const owned& x) {
    const int n = x.rows();
    // Each row holds x on the left and the identity on the right. The steps that turn the left
    // half into the identity turn the right half into the inverse.
    std::vector<std::vector<mpq_class>> a(n, std::vector<mpq_class>(2 * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            a[r][c] = value(x.at(r, c));
            a[r][n + c] = r == c ? 1 : 0;
        }
    for (int c = 0; c < n; ++c) {
        // Since rows are not exchanged, a matrix such as 0 1 / 1 0 gives an empty result although
        // it has an inverse.
        if (a[c][c] == 0) return std::nullopt;
        // The pivot is copied because the loop below also divides a[c][c]; through a reference,
        // later entries of the row would be divided by 1.
        const mpq_class p = a[c][c];
        for (auto& e : a[c]) e /= p;
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            // Copied for the same reason: a[r][c] becomes 0 at k = c, and the columns after it
            // still need the old factor.
            const mpq_class f = a[r][c];
            for (int k = 0; k < 2 * n; ++k) a[r][k] -= f * a[c][k];
        }
    }
    // Drops the left half, which is now the identity. For the 1 by 1 matrix 2/3 the row goes from
    // (2/3, 1) to (1, 3/2), and 3/2 remains.
    for (auto& row : a) row.erase(row.begin(), row.begin() + n);
    return a;
}

// An input matrix as the inverse programs draw it, for order n.
owned inverse_input(std::mt19937_64& gen, int n, int kind) {
    // Indexed by the order, so n must be 1 to 4; the entry at 0 only fills the place.
    static constexpr int range[] = {0, 100, 100, 10, 6};
    owned m(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            double num, den = 1;
            switch (kind) {
                case 0:  // whole entries, no zero on the diagonal
                    num = rndsigned(gen, range[n]);
                    // Zeros off the diagonal stay. A zero pivot can still arise during
                    // elimination, so the caller has to check for it.
                    if (num == 0 && r == c) num = 1;
                    break;
                case 1:  // fractions, a zero drawn becomes 1/1
                    num = rndsigned(gen, range[n]);
                    // For order 4 the draw is from 0, 1, -2 and 3, which gives the denominators 1,
                    // 2, 1 and 4; zero cannot come up.
                    den = std::abs(rndsigned(gen, range[n] - 2) + 1);
                    if (num == 0) num = den = 1;
                    break;
                default:  // small fractions
                    num = rndsigned(gen, 9);
                    den = std::abs(rndsigned(gen, 4) + 1);
                    if (num == 0) num = den = 1;
                    break;
            }
            m.set(r, c, {num, den});
        }
    }
    return m;
}

TEST(Differential, InverseTimesMatrixIsTheIdentity) {
    std::mt19937_64 gen(0x5eed0004);
    int checked = 0;
    for (int n = 1; n <= 4; ++n) {
        for (int i = 0; i < 150; ++i) {
            // i % 3 gives 50 matrices of each kind for each order.
            const owned x = inverse_input(gen, n, i % 3);
            const auto want = gmp_inverse(x);
            if (!want) continue;  // would stop at a zero pivot
            inverse_work w(n);
            w.load(x);
            w.invert();
            // The work area's copy must still equal the input once the inversion has run.
            ASSERT_TRUE(same_matrix(w.copy, x));
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    const fraction e = w.result.at(r, c);
                    ASSERT_EQ(value(e), (*want)[r][c]) << "order " << n << ", entry (" << r << ", " << c << ")";
                    ASSERT_TRUE(stored_normal(e));
                }
            }
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    // The product is summed in GMP first, so the inverse is judged without relying
                    // on mulm; the check below then puts mulm through the same product.
                    mpq_class sum = 0;
                    for (int k = 0; k < n; ++k) sum += value(x.at(r, k)) * value(w.result.at(k, c));
                    ASSERT_EQ(sum, r == c ? 1 : 0);
                }
            }
            owned product(n, n);
            ratmat::mulm(x.get(), w.result.get(), product.get());
            ASSERT_TRUE(same_matrix(product, identity(n))) << "order " << n;
            ++checked;
        }
    }
    // More than half of the 600 matrices must get past the zero pivot test.
    EXPECT_GT(checked, 300);
}

}  // namespace
