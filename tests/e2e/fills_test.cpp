// The random test values: the programs' inputs against the generator's draws
// in the order of the fill rules, and the sets of values that the ranges and
// the zero rules allow, met over many draws.

#include <cstdlib>
#include <map>
#include <set>

#include "common.hpp"

namespace e2e {
namespace {

// Values of rndsigned(n): 0, the odd remainders, the even ones negated.
std::set<long long> signed_values(int n) {
    // For n = 5 the remainders 0 to 4 become 0, 1, -2, 3, -4. An n of 0 gives the empty set.
    std::set<long long> v;
    for (int r = 0; r < n; ++r) v.insert(r % 2 == 1 ? r : -r);
    return v;
}

// Values of the absolute value of (rndsigned(d) + 1).
std::set<long long> denominators(int d) {
    // For d = 5 the values plus 1 are 1, 2, -1, 4, -3, which leaves 1 to 4. Zero cannot occur: it
    // would need -1, and odd remainders stay positive.
    std::set<long long> v;
    for (long long x : signed_values(d)) v.insert(std::llabs(x + 1));
    return v;
}

std::set<long long> without_zero(std::set<long long> v) {
    v.erase(0);
    return v;
}

struct FillCase {
    std::string_view name;
    std::vector<std::string> args;  // a size where the ranges depend on it
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name << (c.args.empty() ? "" : " " + c.args[0]);
}

// The size is part of the name because test names within a suite must differ, and one program
// appears with several sizes, as in flprcpz_2 and flprcpz_3.
std::string case_name(const ::testing::TestParamInfo<FillCase>& info) {
    return std::string(info.param.name) + (info.param.args.empty() ? "" : "_" + info.param.args[0]);
}

long long member(const Whole& w) { return static_cast<long long>(w.v); }

class Fills : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fills, DrawTheModelsValuesAndMeetEveryAllowedValue) {
    const FillCase& c = GetParam();
    const Program& p = program(c.name);
    const int n = c.args.empty() ? 3 : std::atoi(c.args[0].c_str());
    const int range = p.numerator_range(n);
    const int dens = p.denominator_range(n);
    // Asks for 25 entries per value of the wider range, 225 for a range of 9, so that an allowed
    // value is unlikely to be missed by chance.
    const std::size_t wanted = 25u * static_cast<std::size_t>(std::max(range, dens));
    const bool has_b = p.identity == Identity::sum || p.identity == Identity::difference ||
                       p.identity == Identity::product || p.identity == Identity::inverse_product;
    const std::string first_label = p.identity == Identity::twice || p.identity == Identity::inverse_transpose
                                        ? "m :" : "A :";

    std::set<long long> diagonal, off_diagonal, seen_dens, ks, k_dens;
    std::size_t entries = 0;
    int runs = 0;
    // Seeds count up from 100, so the same draws are made each time the test runs. The limit of
    // 200 runs ends the loop if too few entries turn up, and the check after it then fails.
    for (long seed = 100; entries < wanted && runs < 200; ++seed, ++runs) {
        const std::string input = returns(p, 150);
        Checked r = check(p.name, c.args, seed, input);
        // The output has to equal the model's before it is parsed; otherwise the sets below would
        // be gathered from a run already known to differ.
        ASSERT_TRUE(r.matches()) << "seed " << seed;
        auto shown = parse(r.actual.out);
        for (std::size_t cycle = 0; cycle < r.expected.inputs.size(); ++cycle) {
            const Inputs& want = r.expected.inputs[cycle];
            const int cy = static_cast<int>(cycle);
            // Pairs each matrix as printed with the one the model drew. A label that is not found
            // gives a null pointer, which is caught before use.
            std::vector<std::pair<const Shown*, const Mat*>> inputs = {{find(shown, cy, first_label), &want.a}};
            if (has_b) inputs.push_back({find(shown, cy, "B :"), &want.b});
            for (auto [s, m] : inputs) {
                ASSERT_NE(s, nullptr) << "seed " << seed << " cycle " << cycle;
                Mat got = s->values();
                // Shapes are compared first because the loops index the model's matrix by the
                // printed one's bounds.
                ASSERT_EQ(got.rows, m->rows);
                ASSERT_EQ(got.cols, m->cols);
                for (int i = 0; i < got.rows; ++i)
                    for (int j = 0; j < got.cols; ++j) {
                        // Numerators and denominators are compared separately, so 2/4 does not
                        // pass for 1/2: entries are shown as drawn.
                        const Frac &g = got.at(i, j), &w = m->at(i, j);
                        ASSERT_TRUE(g.n.v == w.n.v && g.d.v == w.d.v)
                            << "seed " << seed << " cycle " << cycle << " entry " << i << "," << j << ": "
                            << s->rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] << " against "
                            << decimal(w.n) << "/" << decimal(w.d);
                        (i == j ? diagonal : off_diagonal).insert(member(g.n));
                        seen_dens.insert(member(g.d));
                        if (p.zero_rule() == ZeroRule::zero_over_one && g.n.v == 0) {
                            EXPECT_EQ(member(g.d), 1);
                        }
                        ++entries;
                    }
            }
            if (p.identity == Identity::scalar) {
                // The k line: the value of k, then its label.
                const Shown* kline = nullptr;
                for (const auto& s : shown)
                    if (s.cycle == cy && s.label.ends_with("k :")) { kline = &s; break; }
                ASSERT_NE(kline, nullptr);
                // Takes the text up to the first blank as the value. For "-4/6", atoll stops at
                // the slash and gives -4, and reading just past the slash gives 6.
                std::string value = kline->label.substr(0, kline->label.find(' '));
                auto slash = value.find('/');
                EXPECT_EQ(std::atoll(value.c_str()), member(want.k.n)) << value;
                ks.insert(std::atoll(value.c_str()));
                if (p.fraction_entries) {
                    ASSERT_NE(slash, std::string::npos);
                    EXPECT_EQ(std::atoll(value.c_str() + slash + 1), member(want.k.d));
                    k_dens.insert(std::atoll(value.c_str() + slash + 1));
                } else {
                    EXPECT_EQ(slash, std::string::npos);
                }
            }
        }
    }
    // Guards the set comparisons that follow, which mean little with too few entries.
    ASSERT_GE(entries, wanted);

    // The sets must be equal, so a value outside the range fails the test just as a value that did
    // not turn up does.
    const auto values = signed_values(range);
    std::set<long long> all = diagonal;
    all.insert(off_diagonal.begin(), off_diagonal.end());
    switch (p.zero_rule()) {
        case ZeroRule::none:
        case ZeroRule::zero_over_one:
            EXPECT_EQ(all, values);
            break;
        case ZeroRule::diagonal:
            // Under this rule zero is barred on the diagonal only, which is why the two kinds of
            // position were gathered apart.
            EXPECT_EQ(diagonal, without_zero(values));
            EXPECT_EQ(off_diagonal, values);
            break;
        case ZeroRule::one_over_one:
            EXPECT_EQ(all, without_zero(values));
            break;
    }
    if (p.fraction_style()) {
        // Integer entries show their denominators only in the inverse programs: all 1.
        EXPECT_EQ(seen_dens, dens == 0 ? std::set<long long>{1} : denominators(dens));
    }
    if (p.identity == Identity::scalar) {
        // These are the members of signed_values(9), each plus 1: 0 gives 1, 7 gives 8 and -8
        // gives -7. No member is -1, so k is not 0.
        EXPECT_EQ(ks, (std::set<long long>{-7, -5, -3, -1, 1, 2, 4, 6, 8}));
        if (p.fraction_entries) {
            // The same set that denominators(9) gives.
            EXPECT_EQ(k_dens, (std::set<long long>{1, 2, 3, 4, 5, 6, 7, 8}));
        }
    }
}

std::vector<FillCase> fill_cases() {
    std::vector<FillCase> v;
    for (const auto& p : programs()) {
        // These programs are tried at three sizes, each a case of its own; the others run once
        // without a size argument, and the test then works out their ranges with n = 3.
        if (p.name == "flprcpz" || p.name == "flprcpq" || p.name == "rcpprz") {
            for (std::string n : {"2", "3", "4"}) v.push_back({p.name, {n}});
        } else {
            v.push_back({p.name, {}});
        }
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Programs, Fills, ::testing::ValuesIn(fill_cases()), case_name);

}  // namespace
}  // namespace e2e
