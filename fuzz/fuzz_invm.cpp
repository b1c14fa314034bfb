// invm on matrices of order 1 to 4. The exact model's elimination says beforehand
// how the call must end: with the inverse, with the zero-pivot stop, or with
// the failure for a value too large to hold (each entry the library stores is
// checked there). The zero pivot must come exactly
// when a leading block is singular (found by determinants, independently), and
// the inverse must be exact: X inv(X) = I, every entry in normal form, the
// copy untouched.

#include <cmath>
#include <optional>
#include <string>

#include <oracle/rational.hpp>
#include <oracle/texts.hpp>
#include <unit/model.hpp>

#include "arith.hpp"

namespace {

using qmatrix = oracle::Q;

enum class stop { none, pivot, too_large };

// The elimination as the library performs it, in the exact model: how it
// ends, and the inverse where it ends well.
struct model {
    stop why = stop::none;
    std::size_t pivot_column = 0;
    const char* failed_in = "";  // the routine a value too large arose in
    qmatrix inverse;

    explicit model(const fuzz::matrix& x) {
        const int n = x.rows;
        std::vector<fuzz::matrix> ten(10, fuzz::make_matrix(n, n));
        ten[0] = ten[1] = x;
        ten[8] = ten[9] = fuzz::make_matrix(n, 2 * n);
        std::vector<ratmat::rmatrix> m;
        for (fuzz::matrix& each : ten) m.push_back(each.record());
        try {
            rmtest::model::invm(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9]);
            inverse.assign(static_cast<std::size_t>(n), std::vector<mpq_class>(static_cast<std::size_t>(n)));
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const ratmat::fraction e = ten[2].at(r, c);
                    inverse[r][c] = fuzz::value(e.numerator, e.denominator);
                }
        } catch (const rmtest::model::zero_pivot& p) {
            why = stop::pivot;
            pivot_column = static_cast<std::size_t>(p.column);
        } catch (const rmtest::model::too_large& failure) {
            why = stop::too_large;
            failed_in = failure.routine;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t mode = in.byte();
    const int n = 1 + mode % 4;
    const int entries = (mode / 4) % 4;  // 0 whole numbers, 1 small fractions, 2 and 3 any members
    const int form = (mode / 16) % 4;    // 1 a zero first pivot, 2 a singular leading 2 x 2, 3 unit upper triangle

    const auto small = [&] { return static_cast<double>(static_cast<std::int8_t>(in.byte())); };
    fuzz::matrix x = fuzz::make_matrix(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double num = entries >= 2 ? in.whole() : small();
            double den = entries == 0 ? 1 : entries == 1 ? small() : in.nonzero_whole();
            if (den == 0) den = 1;
            if (form == 3 && r >= c) {
                num = r == c ? 1 : 0;
                den = 1;
            }
            x.set(r, c, {num, den});
        }
    if (form == 1) x.set(0, 0, {0, x.at(0, 0).denominator});
    if (form == 2 && n >= 2) {
        const double f = small();
        for (int c = 0; c < n; ++c) {
            const ratmat::fraction e = x.at(0, c);
            if (std::fabs(e.numerator * f) < fuzz::exact_limit) x.set(1, c, {e.numerator * f, e.denominator});
        }
    }

    qmatrix exact(n, std::vector<mpq_class>(n));
    std::string what = "invm([";
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const ratmat::fraction e = x.at(r, c);
            exact[r][c] = fuzz::value(e.numerator, e.denominator);
            what += (c == 0 ? (r == 0 ? "" : "; ") : " ") + fuzz::show(e.numerator, e.denominator);
        }
    what += "])";

    const model m(x);
    const qmatrix& inverse = m.inverse;
    const std::optional<std::size_t> singular = oracle::first_singular_block(exact);
    if (m.why == stop::pivot && singular != m.pivot_column + 1)
        fuzz::fault("%s: the model stops at the pivot of column %zu, but the first singular leading block "
                    "has order %zu", what.c_str(), m.pivot_column, singular.value_or(0));
    if (m.why == stop::none && singular)
        fuzz::fault("%s: the leading block of order %zu is singular, yet the model found no zero pivot",
                    what.c_str(), *singular);

    // The ten matrices of invm, each on storage of exactly its own size.
    fuzz::matrix source = x, copy = x, result = fuzz::make_matrix(n, n);
    std::vector<fuzz::matrix> work;
    for (int i = 0; i < 5; ++i) work.push_back(fuzz::make_matrix(n, n));
    fuzz::matrix augmented = fuzz::make_matrix(n, 2 * n), product = fuzz::make_matrix(n, 2 * n);
    ratmat::rmatrix rs = source.record(), rc = copy.record(), rr = result.record();
    ratmat::rmatrix rw[5] = {work[0].record(), work[1].record(), work[2].record(), work[3].record(),
                             work[4].record()};
    ratmat::rmatrix ra = augmented.record(), rp = product.record();
    const fuzz::outcome run = fuzz::guarded(
        [&] { ratmat::invm(&rs, &rc, &rr, &rw[0], &rw[1], &rw[2], &rw[3], &rw[4], &ra, &rp); });

    if (m.why == stop::pivot) {
        fuzz::expect_failure(what.c_str(), run, oracle::pivot_stop);
        return 0;
    }
    if (m.why == stop::too_large) {
        fuzz::expect_failure(what.c_str(), run, oracle::too_large_stop(m.failed_in));
        return 0;
    }
    fuzz::expect_return(what.c_str(), run);
    if (copy.data != x.data) fuzz::fault("%s changed the copy", what.c_str());

    qmatrix got(n, std::vector<mpq_class>(n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const ratmat::fraction e = result.at(r, c);
            if (!fuzz::normal_form(e.numerator, e.denominator))
                fuzz::fault("%s: entry (%d, %d) is %s, not in normal form", what.c_str(), r, c,
                            fuzz::show(e.numerator, e.denominator).c_str());
            got[r][c] = fuzz::value(e.numerator, e.denominator);
            if (got[r][c] != inverse[r][c])
                fuzz::fault("%s: entry (%d, %d) is %s, the exact inverse has %s", what.c_str(), r, c,
                            fuzz::show(e.numerator, e.denominator).c_str(), inverse[r][c].get_str().c_str());
        }
    if (!oracle::is_identity(oracle::product(exact, got))) fuzz::fault("%s: X inv(X) is not I", what.c_str());
    return 0;
}
