// The ten transpose programs: both sides equal at every size, entries moved
// unchanged by transposes and reduced by computations, the scalar's k line and
// negative zeros, and the label lines.

#include <cstdio>
#include <map>
#include <numeric>

#include "common.hpp"

namespace e2e {
namespace {

const std::vector<std::string> transpose_programs = {"flptz", "flptq", "flpsz", "flpsq", "flpdz",
                                                     "flpdq", "flpkz", "flpkq", "flppz", "flppq"};

std::string name_of(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// The k line as the C library prints it: " %6.0f" and 50 blanks, or
// " %6.0f/%.0f" and 48 blanks, then "k :" and an empty line.
std::string k_line(const Frac& k, bool fraction) {
    char buf[64];
    if (fraction) {
        std::snprintf(buf, sizeof buf, " %6.0f/%.0f%48sk :\n\n", static_cast<double>(k.n.v),
                      static_cast<double>(k.d.v), "");
    } else {
        std::snprintf(buf, sizeof buf, " %6.0f%50sk :\n\n", static_cast<double>(k.n.v), "");
    }
    return buf;
}

bool all_zero(const Shown& s, bool fraction_style) {
    for (const auto& row : s.rows)
        for (const auto& e : row)
            if (e != (fraction_style ? "0/1" : "0")) return false;
    return !s.rows.empty();
}

bool lowest_terms(const Shown& s) {
    Mat m = s.values();
    for (const Frac& f : m.e) {
        long long n = static_cast<long long>(f.n.v), d = static_cast<long long>(f.d.v);
        if (d <= 0 || std::gcd(n, d) != (n == 0 ? d : 1) || (n == 0 && d != 1)) return false;
    }
    return true;
}

// The label under which a matrix is shown, with the second blank of the
// label's other form taken out: "A  :" and "A :" name the same matrix.
std::string same_matrix(std::string label) {
    if (auto at = label.find("  :"); at != std::string::npos) label.erase(at, 1);
    return label;
}

class TransposeIdentity : public ::testing::TestWithParam<std::string> {};

// Byte for byte at every size, with D all zeros.
TEST_P(TransposeIdentity, ShowsZerosForEverySize) {
    const Program& p = program(GetParam());
    for (int n = 2; n <= 4; ++n)
        for (long seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("size " + std::to_string(n) + " seed " + std::to_string(seed));
            Checked r = check(p.name, {std::to_string(n)}, seed * 7919 + n, returns(p));
            ASSERT_TRUE(r.matches());
            auto shown = parse(r.actual.out);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back().dims(), (Dims{n, n}));
            EXPECT_TRUE(all_zero(shown.back(), p.fraction_style())) << shown.back().text;
        }
}

// Where a matrix reappears it shows the same bytes; a transpose shows its
// source's entries as printed, moved; every computed matrix is in lowest terms.
class FractionTranspose : public ::testing::TestWithParam<std::string> {};

TEST_P(FractionTranspose, MovesEntriesUnchangedAndReducesComputedOnes) {
    const Program& p = program(GetParam());
    struct Rules {
        std::vector<std::pair<std::string, std::string>> transposes;  // transpose, source
        std::vector<std::string> computed;
    };
    const std::map<Identity, Rules> rules = {
        {Identity::twice, {{{"transpose(m) :", "m :"}, {"transpose(transpose(m)) :", "transpose(m) :"}},
                           {"m - transpose(transpose(m)) :"}}},
        {Identity::sum, {{{"transpose(A + B) :", "A + B :"}, {"transpose(A) :", "A :"}, {"transpose(B) :", "B :"}},
                         {"A + B :", "transpose(A) + transpose(B) :", "transpose(A + B) - (transpose(A) + transpose(B)) :"}}},
        {Identity::difference, {{{"transpose(A - B) :", "A - B :"}, {"transpose(A) :", "A :"}, {"transpose(B) :", "B :"}},
                                {"A - B :", "transpose(A) - transpose(B) :", "transpose(A - B) - (transpose(A) - transpose(B)) :"}}},
        {Identity::product, {{{"transpose(AB) :", "AB :"}, {"transpose(A) :", "A :"}, {"transpose(B) :", "B :"}},
                             {"AB :", "transpose(B) * transpose(A) :", "transpose(AB) - (transpose(B) * transpose(A)) :"}}},
        {Identity::scalar, {{{"transpose(kA) :", "kA :"}, {"transpose(A) :", "A :"}},
                            {"kA :", "k transpose(A) :", "transpose(kA) - (k transpose(A)) :"}}},
    };
    const Rules& rule = rules.at(p.identity);
    // A seed with an unreduced input entry, and for flpkq an unreduced k.
    long seed = seed_where(p.name, {"3"}, returns(p), [&](const Expected& e) {
        const Inputs& in = e.inputs[0];
        auto unreduced = [](const Frac& f) {
            return std::gcd(static_cast<long long>(f.n.v), static_cast<long long>(f.d.v)) > 1;
        };
        bool any = false;
        for (const Frac& f : in.a.e) any |= unreduced(f);
        return any && (p.identity != Identity::scalar || unreduced(in.k));
    });
    ASSERT_GT(seed, 0);
    Checked r = check(p.name, {"3"}, seed, returns(p));
    EXPECT_TRUE(r.matches());
    auto shown = parse(r.actual.out);

    std::map<std::string, const Shown*> first;
    for (const Shown& s : shown) {
        if (s.rows.empty()) continue;
        auto [at, fresh] = first.emplace(same_matrix(s.label), &s);
        if (!fresh) {
            EXPECT_EQ(s.text, at->second->text) << s.label << " shown again differently";
        }
    }
    const Shown* input = first.at(p.identity == Identity::twice ? "m :" : "A :");
    bool unreduced = false;
    for (const Frac& f : input->values().e)
        unreduced |= std::gcd(static_cast<long long>(f.n.v), static_cast<long long>(f.d.v)) > 1;
    EXPECT_TRUE(unreduced) << input->text;

    for (const auto& [t, source] : rule.transposes) {
        const Shown *ts = first.at(t), *ss = first.at(source);
        ASSERT_EQ(ts->dims(), ss->dims());
        for (std::size_t i = 0; i < ts->rows.size(); ++i)
            for (std::size_t j = 0; j < ts->rows.size(); ++j)
                EXPECT_EQ(ts->rows[i][j], ss->rows[j][i]) << t << " at " << i << "," << j;
    }
    for (const auto& label : rule.computed) EXPECT_TRUE(lowest_terms(*first.at(label))) << label << first.at(label)->text;

    if (p.identity == Identity::scalar) {
        // k as drawn, unreduced: " %6.0f/%.0f", 48 blanks, "k :", an empty line.
        std::string line = k_line(r.expected.inputs[0].k, true);
        EXPECT_EQ(count(r.actual.out, line), 2) << line;
    }
}

// Label lines: 60 characters of blanks and text, an empty line under each but
// the last of the transpose-twice programs, whose rows follow at once.
TEST_P(TransposeIdentity, BreaksLabelLinesAsTheTablesSay) {
    const Program& p = program(GetParam());
    Checked r = check(p.name, {"2"}, 99, returns(p));
    EXPECT_TRUE(r.matches());
    int labels = 0;
    for (const Shown& s : parse(r.actual.out)) {
        if (s.rows.empty()) continue;
        ++labels;
        EXPECT_EQ(s.gap, s.label != "m - transpose(transpose(m)) :") << s.label;
        EXPECT_EQ(s.label_blanks + static_cast<int>(s.label.size()), 60) << s.label;
    }
    EXPECT_EQ(labels, p.identity == Identity::twice ? 6 : p.identity == Identity::scalar ? 9 : 15);
    if (p.identity == Identity::scalar) {
        std::string line = k_line(r.expected.inputs[0].k, p.fraction_entries);
        EXPECT_EQ(count(r.actual.out, clear + line + std::string(57, ' ') + "A :\n\n"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, TransposeIdentity, ::testing::ValuesIn(transpose_programs), name_of);
INSTANTIATE_TEST_SUITE_P(Programs, FractionTranspose,
                         ::testing::Values("flptq", "flpsq", "flpdq", "flpkq", "flppq"), name_of);

// A negative k times a zero of A is a negative zero: -0 in kA, transpose(kA)
// and k transpose(A), while their difference shows 0.
TEST(ScalarNegativeZero, ShowsInTheProductsAndNotInTheDifference) {
    const Program& p = program("flpkz");
    long seed = seed_where(p.name, {"3"}, returns(p), [](const Expected& e) {
        const Inputs& in = e.inputs[0];
        if (in.k.n.v >= 0) return false;
        for (const Frac& f : in.a.e)
            if (f.n.v == 0) return true;
        return false;
    });
    ASSERT_GT(seed, 0);
    Checked r = check(p.name, {"3"}, seed, returns(p));
    EXPECT_TRUE(r.matches());
    auto shown = parse(r.actual.out);
    const Shown *a = find(shown, 0, "A :"), *ka = find(shown, 0, "kA :"), *tka = find(shown, 0, "transpose(kA) :"),
                *kta = find(shown, 0, "k transpose(A) :"), *d = find(shown, 0, "transpose(kA) - (k transpose(A)) :");
    ASSERT_TRUE(a && ka && tka && kta && d);
    int zeros = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(d->rows[i][j], "0");
            if (a->rows[i][j] != "0") {
                EXPECT_NE(ka->rows[i][j], "-0");
                continue;
            }
            ++zeros;
            EXPECT_EQ(ka->rows[i][j], "-0") << ka->text;
            EXPECT_EQ(tka->rows[j][i], "-0") << tka->text;
            EXPECT_EQ(kta->rows[j][i], "-0") << kta->text;
        }
    EXPECT_GT(zeros, 0);
    EXPECT_NE(ka->text.find("     -0"), std::string::npos);  // " %6.0lf": five blanks and -0
}

// The right side is transpose(B) times transpose(A), which for the seed used
// differs from the product taken the other way round.
TEST(ProductOrder, IsTransposeBTimesTransposeA) {
    for (std::string_view name : {"flppz", "flppq"}) {
        SCOPED_TRACE(std::string(name));
        const Program& p = program(name);
        long seed = seed_where(name, {"3"}, returns(p), [](const Expected& e) {
            Arith ar;
            Mat ta = Arith::transpose(e.inputs[0].a), tb = Arith::transpose(e.inputs[0].b);
            return printm(ar.mulm(ta, tb), true) != printm(ar.mulm(tb, ta), true);
        });
        ASSERT_GT(seed, 0);
        Checked r = check(name, {"3"}, seed, returns(p));
        EXPECT_TRUE(r.matches());
        auto shown = parse(r.actual.out);
        const Shown* right = find(shown, 0, "transpose(B) * transpose(A) :");
        ASSERT_NE(right, nullptr);
        Arith ar;
        const Inputs& in = r.expected.inputs[0];
        Mat ta = Arith::transpose(in.a), tb = Arith::transpose(in.b);
        EXPECT_EQ(right->text + "\n", printm(ar.mulm(tb, ta), p.fraction_style()));
        EXPECT_NE(right->text + "\n", printm(ar.mulm(ta, tb), p.fraction_style()));
    }
}

}  // namespace
}  // namespace e2e
