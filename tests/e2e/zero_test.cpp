// The eight zero-matrix programs: every shape, the results the identities
// predict, and the label lines.

#include <numeric>

#include "common.hpp"

namespace e2e {
namespace {

// Compares text, not values, so "-0" and "0/2" both fail. A label without rows fails too;
// otherwise the loops would pass it without looking at an entry.
bool all_zero(const Shown& s, bool fraction_style) {
    for (const auto& row : s.rows)
        for (const auto& e : row)
            if (e != (fraction_style ? "0/1" : "0")) return false;
    return !s.rows.empty();
}

std::string name_of(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

class ZeroMatrixShapes : public ::testing::TestWithParam<std::string> {};

// Every shape the shell can choose, byte for byte, with the last matrix all
// zeros (or -A in the m0 - A programs) and m0 of A's shape.
TEST_P(ZeroMatrixShapes, ShowTheIdentityForEveryShape) {
    const Program& p = program(GetParam());
    const bool square = p.rule == SizeRule::square_1_5;
    for (int rows = 1; rows <= 5; ++rows)
        for (int cols = 1; cols <= 5; ++cols) {
            // The square programs take one size argument, so only the 5 shapes on the diagonal
            // apply to them; the others run all 25.
            if (square && rows != cols) continue;
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
            std::vector<std::string> args{std::to_string(rows)};
            if (!square) args.push_back(std::to_string(cols));
            // The first seed changes with the shape, 23 for 2x3, while 777 is shared by every
            // shape.
            for (long seed : {rows * 10L + cols, 777L}) {
                Checked r = check(p.name, args, seed, returns(p));
                EXPECT_TRUE(r.matches()) << "seed " << seed;
                auto shown = parse(r.actual.out);
                const Shown* a = find(shown, 0, "A :");
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->dims(), (Dims{rows, cols}));
                if (p.identity == Identity::zero_negation) {
                    const Shown* n = find(shown, 0, "m0-A = -A :");
                    ASSERT_NE(n, nullptr);
                    Mat av = a->values(), nv = n->values();
                    // The loop below uses one index for both entry lists, so it must not start
                    // unless the shapes agree.
                    ASSERT_EQ(n->dims(), a->dims());
                    for (std::size_t i = 0; i < av.e.size(); ++i) {
                        // -A in lowest terms: the same value, negated.
                        const Frac &x = av.e[i], &y = nv.e[i];
                        // Cross-multiplying compares the fractions without dividing: 3/6 in A and
                        // -1/2 in the result give -1 * 6 == -3 * 2.
                        EXPECT_TRUE(y.n.v * x.d.v == -x.n.v * y.d.v) << i;
                        EXPECT_GT(y.d.v, 0);
                        // gcd(0, d) is d, so a zero passes here with any positive denominator; the
                        // text comparison below is what requires 0/1.
                        EXPECT_EQ(std::gcd(static_cast<long long>(y.n.v), static_cast<long long>(y.d.v)),
                                  y.n.v == 0 ? static_cast<long long>(y.d.v) : 1);
                        if (x.n.v == 0) {
                            // Entries are stored row by row: with 3 columns, index 4 is row 1,
                            // column 1. Comparing the text also rules out "-0", which the value
                            // check above cannot tell from 0.
                            EXPECT_EQ(n->rows[i / static_cast<std::size_t>(cols)][i % static_cast<std::size_t>(cols)], p.fraction_style() ? "0/1" : "0");
                        }
                    }
                } else {
                    // back() on an empty vector is undefined, so this has to stop the test first.
                    ASSERT_FALSE(shown.empty());
                    const Shown& d = shown.back();
                    EXPECT_EQ(d.dims(), (Dims{rows, cols}));
                    EXPECT_TRUE(all_zero(d, p.fraction_style())) << d.label << d.text;
                }
                // The zero_self programs are checked without looking for an "m0 :" label.
                if (p.identity != Identity::zero_self) {
                    const Shown* m0 = find(shown, 0, "m0 :");
                    ASSERT_NE(m0, nullptr);
                    EXPECT_EQ(m0->dims(), (Dims{rows, cols}));
                    EXPECT_TRUE(all_zero(*m0, p.fraction_style()));
                }
            }
        }
}

// GoogleTest builds each test's name from the program name, so the names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Programs, ZeroMatrixShapes,
                         ::testing::Values("nulaz", "nulaq", "nulsz", "nulsq", "nulnz", "nulnq",
                                           "nulmz", "nulmq"),
                         name_of);

// Under "A :" and "m0 :" the rows start on the next line; every other label
// leaves an empty line first.
TEST(ZeroMatrixLabels, BreakLinesAsTheTablesSay) {
    for (std::string_view name : {"nulaq", "nulsz", "nulnq", "nulmz"}) {
        SCOPED_TRACE(std::string(name));
        const Program& p = program(name);
        // nulmz is given a single size, the other three a 2x3 shape.
        Checked r = check(name, name == "nulmz" ? std::vector<std::string>{"2"}
                                                : std::vector<std::string>{"2", "3"},
                          5, returns(p));
        EXPECT_TRUE(r.matches());
        int labels = 0;
        for (const Shown& s : parse(r.actual.out)) {
            if (s.rows.empty()) continue;
            ++labels;
            EXPECT_EQ(s.gap, s.label != "A :" && s.label != "m0 :") << s.label;
            // Blanks and label text together fill 58 columns, so "A :" follows 55 blanks. Screen 0
            // is the help screen, which makes p.screens() the number of the last screen; there the
            // zero_product label ends one column earlier.
            EXPECT_EQ(s.label_blanks + static_cast<int>(s.label.size()),
                      s.screen == p.screens() && p.identity == Identity::zero_product ? 57 : 58)
                << s.label;
        }
        // Without this, output in which no labelled matrix was recognised would pass the loop
        // untested.
        EXPECT_GT(labels, 2);
    }
}

// An unreduced entry of A shows as drawn under "A :" and in lowest terms in
// every computed matrix.
TEST(ZeroMatrixFractions, ReduceOnlyComputedEntries) {
    for (std::string_view name : {"nulaq", "nulnq", "nulsq"}) {
        SCOPED_TRACE(std::string(name));
        const Program& p = program(name);
        const std::vector<std::string> args{"2", "3"};
        // Looks for a seed whose first demonstration draws a nonzero entry such as 3/6. Zeros are
        // left out because 0/4 has gcd 4 and would count as unreduced.
        long seed = seed_where(name, args, returns(p), [](const Expected& e) {
            for (const Frac& f : e.inputs[0].a.e)
                if (f.n.v != 0 && std::gcd(static_cast<long long>(f.n.v), static_cast<long long>(f.d.v)) > 1)
                    return true;
            return false;
        });
        ASSERT_GT(seed, 0);
        Checked r = check(name, args, seed, returns(p));
        EXPECT_TRUE(r.matches());
        auto shown = parse(r.actual.out);
        const Shown* a = find(shown, 0, "A :");
        ASSERT_NE(a, nullptr);
        Mat av = a->values();
        // Each identity prints its computed matrix under a label of its own, and find needs the
        // exact text.
        const char* computed = p.identity == Identity::zero_sum ? "A+m0 :" : p.identity == Identity::zero_negation ? "m0-A = -A :" : "A-A = 0 :";
        const Shown* c = find(shown, 0, computed);
        ASSERT_NE(c, nullptr);
        Mat cv = c->values();
        bool unreduced = false;
        for (std::size_t i = 0; i < av.e.size(); ++i) {
            long long n = static_cast<long long>(av.e[i].n.v), d = static_cast<long long>(av.e[i].d.v);
            unreduced |= n != 0 && std::gcd(n, d) > 1;
            long long cn = static_cast<long long>(cv.e[i].n.v), cd = static_cast<long long>(cv.e[i].d.v);
            // std::gcd ignores signs, so -1/2 gives 1 like 1/2. For a zero this line holds with
            // any positive denominator, hence the separate check for 1.
            EXPECT_EQ(std::gcd(cn, cd), cn == 0 ? cd : 1) << cn << "/" << cd;
            if (cn == 0) {
                EXPECT_EQ(cd, 1);
            }
        }
        // The seed search looked at the expected inputs; this confirms that the printed A still
        // shows such an entry. Had the program reduced A before printing, 3/6 would appear as 1/2
        // and the flag could stay false.
        EXPECT_TRUE(unreduced) << a->text;
    }
}

}  // namespace
}  // namespace e2e
