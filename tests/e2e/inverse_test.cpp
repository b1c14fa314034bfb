// The four inverse programs: the zero-pivot stops where the demonstrations
// name them, the inputs shown again as first shown, and over many seeds exact
// inverses with a difference of 0/1 throughout, also where doubles would have
// left the exact range.

#include <gmpxx.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <oracle/rational.hpp>

#include "common.hpp"

namespace e2e {
namespace {

bool singular(const Mat& m) { return determinant(rationals(m), static_cast<std::size_t>(m.rows)) == 0; }

// Elimination without row exchanges meets a zero pivot: some leading block is
// singular.
bool zero_pivot(const Mat& m) { return first_singular_block(rationals(m)).has_value(); }

Mat transpose(const Mat& m) { return Arith::transpose(m); }

std::string visible_tail(const std::string& s) { return s.substr(s.size() > 300 ? s.size() - 300 : 0); }

// ---------------------------------------------------------------- stops

struct StopCase {
    std::string_view name;
    std::string size;
    std::string_view at;  // the matrix whose inversion stops
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name << " " << c.size << " at " << c.at; }

std::string stop_name(const ::testing::TestParamInfo<StopCase>& info) {
    std::string at(info.param.at);
    if (at == "transpose(m)") at = "m";
    return std::string(info.param.name) + "_" + info.param.size + "_" + at;
}

// The model's inputs make the named inversion stop, and exactly: m, A or B
// singular, or A and B invertible and AB needing a row exchange.
bool genuine(const StopCase& c, const Expected& e) {
    if (e.stopped_at != c.at) return false;
    const Inputs& in = e.inputs.back();
    if (c.at == "transpose(m)") return singular(in.a);
    if (c.at == "A") return singular(in.a);
    if (c.at == "B") return !singular(in.a) && singular(in.b);
    if (c.at == "AB") return !singular(in.a) && !singular(in.b) && !zero_pivot(in.a) && !zero_pivot(in.b);
    return false;
}

class PivotStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(PivotStops, StopsWhereTheDemonstrationSays) {
    const StopCase& c = GetParam();
    const Program& p = program(c.name);
    const std::string input = returns(p);
    long seed = seed_where(c.name, {c.size}, input, [&](const Expected& e) { return genuine(c, e); });
    ASSERT_GT(seed, 0) << "no seed found";
    std::printf("[ seed     ] %s %s stops at %s with seed %ld\n", std::string(c.name).c_str(), c.size.c_str(),
                std::string(c.at).c_str(), seed);

    Checked r = check(c.name, {c.size}, seed, input);
    EXPECT_TRUE(r.matches());
    EXPECT_EQ(r.actual.status, 1);
    const std::string& out = r.actual.out;
    EXPECT_TRUE(out.ends_with(pivot_stop)) << visible_tail(out);
    EXPECT_EQ(count(out, pivot_stop), 1);
    EXPECT_EQ(count(out, stop_prompt), 0);

    const Inputs& in = r.expected.inputs.back();
    const bool f = true;  // all four show fractions
    std::string before;   // what the stop follows directly
    int screens = 0;
    if (c.at == "transpose(m)") {
        before = std::string(46, ' ') + "transpose(m) :\n" + printm(transpose(in.a), f);
        EXPECT_EQ(out.find("inverse(transpose(m)) :"), std::string::npos);
        screens = 1;
    } else if (c.at == "A") {
        before = std::string(56, ' ') + "B :\n" + printm(in.b, f);  // after the pause, no clear
        screens = 1;
    } else if (c.at == "B") {
        Arith ar;
        before = std::string(53, ' ') + "invA :\n" + printm(ar.invm(in.a), f);
        EXPECT_EQ(out.find("invB :"), std::string::npos);
        screens = 2;
    } else {
        Arith ar;
        before = std::string(55, ' ') + "AB :\n" + printm(ar.mulm(in.a, in.b), f);
        EXPECT_EQ(out.find("invAB :"), std::string::npos);
        screens = 3;
    }
    EXPECT_TRUE(out.ends_with(before + pivot_stop)) << visible_tail(out);
    int clears = 0;
    for (auto at = out.find(clear); at != std::string::npos; at = out.find(clear, at + clear.size() + 1)) ++clears;
    EXPECT_EQ(clears, screens);

    // Input that ends at the stop's own pause: the same output, status 1.
    const int taken = c.at == "transpose(m)" ? 1 : c.at == "A" || c.at == "B" ? 2 : 4;
    Checked ended = check(c.name, {c.size}, seed, std::string(static_cast<std::size_t>(taken), '\n'));
    EXPECT_TRUE(ended.matches());
    EXPECT_TRUE(same_bytes(out, ended.actual.out));
    EXPECT_EQ(ended.actual.status, 1);

    // Typed by hand: the stop waits for a key, reads that one character and
    // ends the process, with the input still open.
    Session s(c.name, {c.size}, seed);
    s.send(std::string(static_cast<std::size_t>(taken), '\n'));
    ASSERT_TRUE(s.await_tail(pivot_stop)) << visible_tail(s.output());
    EXPECT_TRUE(s.quiet_for(200ms)) << "did not wait for a key";
    s.send("k");
    EXPECT_EQ(s.await_exit(), 1);
    EXPECT_TRUE(same_bytes(out, s.output()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PivotStops,
    ::testing::Values(StopCase{"flprcpz", "3", "transpose(m)"}, StopCase{"flprcpq", "3", "transpose(m)"},
                      StopCase{"flprcpz", "4", "transpose(m)"}, StopCase{"flprcpq", "2", "transpose(m)"},
                      StopCase{"rcpprz", "4", "A"}, StopCase{"rcpprq", "2", "A"},
                      StopCase{"rcpprz", "4", "B"}, StopCase{"rcpprq", "3", "B"},
                      StopCase{"rcpprz", "3", "AB"}, StopCase{"rcpprq", "2", "AB"}),
    stop_name);

// ---------------------------------------------------------------- shown again

TEST(InputsShownAgain, AsFirstShownUnreduced) {
    struct Case {
        std::string_view name;
        std::string size;
        std::vector<std::string_view> labels;  // shown on two screens
    };
    const Case cases[] = {
        {"flprcpq", "3", {"m :"}}, {"flprcpq", "4", {"m :"}}, {"flprcpz", "3", {"m :"}},
        {"rcpprq", "3", {"A :", "B :"}}, {"rcpprz", "2", {"A :", "B :"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.size);
        const Program& p = program(c.name);
        auto unreduced = [](const Mat& m) {
            for (const Frac& f : m.e)
                if (std::gcd(static_cast<long long>(f.n.v), static_cast<long long>(f.d.v)) > 1) return true;
            return false;
        };
        long seed = seed_where(c.name, {c.size}, returns(p), [&](const Expected& e) {
            const Inputs& in = e.inputs[0];
            return e.status == 0 && (!p.fraction_entries || (unreduced(in.a) && (c.labels.size() == 1 || unreduced(in.b))));
        });
        ASSERT_GT(seed, 0);
        Checked r = check(c.name, {c.size}, seed, returns(p));
        EXPECT_TRUE(r.matches());
        auto shown = parse(r.actual.out);
        for (std::string_view label : c.labels) {
            const Shown *first = find(shown, 0, label, 0), *again = find(shown, 0, label, 1);
            ASSERT_TRUE(first && again) << label;
            EXPECT_LT(first->screen, again->screen);
            EXPECT_EQ(first->text, again->text) << label;
            if (p.fraction_entries) {
                EXPECT_TRUE(unreduced(first->values())) << first->text;
            }
        }
    }
}

// ---------------------------------------------------------------- many seeds

struct SeedsCase {
    std::string_view name;
    int size;
    int seeds;           // seeds 1 to this, all worked out on the model
    int sample;          // about as many of them run as the program, besides
                         // every one where doubles would leave the exact range
    bool expect_beyond;  // such seeds are among them
};

void PrintTo(const SeedsCase& c, std::ostream* os) { *os << c.name << " " << c.size; }

std::string seeds_name(const ::testing::TestParamInfo<SeedsCase>& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.size);
}

class ManySeeds : public ::testing::TestWithParam<SeedsCase> {};

// Byte for byte against the model; the inverses checked against exact
// rationals; the difference all 0/1; a zero pivot only where one is due. The
// model picks out the seeds whose elimination, done in doubles, would pass
// 2^53, and the program is run on every one of them.
TEST_P(ManySeeds, GiveExactInversesAndZeroDifferences) {
    const SeedsCase& c = GetParam();
    const Program& p = program(c.name);
    const std::string input = returns(p);
    const std::vector<std::string> args{std::to_string(c.size)};
    auto lines = help_lines(p, run(p.name, args, "", 1).out);
    ASSERT_TRUE(lines);
    const int stride = std::max(1, c.seeds / c.sample);
    int runs = 0, complete = 0, stopped = 0, beyond = 0, beyond_complete = 0;
    for (long seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Expected e = simulate(p, args, seed, input, *lines);
        const bool over = e.beyond_double.at(0);
        if (!over && seed % stride != 0) continue;
        ++runs;
        Result r = run(p.name, args, input, seed);
        ASSERT_TRUE(same_bytes(e.out, r.out));
        ASSERT_EQ(r.status, e.status) << describe(r);
        const Inputs& in = e.inputs.at(0);
        beyond += over;
        if (r.status == 1) {
            ++stopped;
            // A stop is due only to a zero pivot of the matrix being inverted.
            const std::string& at = e.stopped_at;
            Mat inverted = at == "transpose(m)" ? transpose(in.a)
                           : at == "m" || at == "A" ? in.a
                           : at == "B"              ? in.b
                                                    : Arith().mulm(in.a, in.b);
            EXPECT_TRUE(zero_pivot(inverted)) << at;
            EXPECT_TRUE(r.out.ends_with(pivot_stop));
            continue;
        }
        ++complete;
        beyond_complete += over;
        auto shown = parse(r.out);
        auto values = [&](std::string_view label) {
            const Shown* s = find(shown, 0, label);
            if (s == nullptr) throw std::runtime_error("missing " + std::string(label));
            return rationals(s->values());
        };
        const Shown& d = shown.back();
        for (const auto& row : d.rows)
            for (const auto& x : row) ASSERT_EQ(x, "0/1") << d.label << d.text;
        EXPECT_EQ(d.dims(), (Dims{c.size, c.size}));
        if (p.identity == Identity::inverse_transpose) {
            Q m = values("m :"), tm = values("transpose(m) :");
            EXPECT_TRUE(is_identity(product(values("inverse(transpose(m)) :"), tm)));
            EXPECT_TRUE(is_identity(product(values("inverse(m) :"), m)));
        } else {
            Q a = values("A :"), b = values("B :"), ab = values("AB :");
            EXPECT_EQ(ab, product(a, b));
            Q ia = values("invA :"), ib = values("invB :");
            EXPECT_TRUE(is_identity(product(ia, a)));
            EXPECT_TRUE(is_identity(product(ib, b)));
            EXPECT_TRUE(is_identity(product(values("invAB :"), ab)));
            EXPECT_EQ(values("invB invA :"), product(ib, ia));
        }
    }
    std::printf("[ counts   ] %s %d: %d seeds on the model, %d run: %d complete, %d zero-pivot stops;"
                " %d beyond 2^53 in doubles, %d of them complete\n",
                std::string(c.name).c_str(), c.size, c.seeds, runs, complete, stopped, beyond, beyond_complete);
    RecordProperty("beyond_double", beyond);
    EXPECT_GT(complete, runs / 2);
    if (c.expect_beyond) {
        EXPECT_GT(beyond_complete, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ManySeeds,
    ::testing::Values(SeedsCase{"flprcpz", 2, 300, 300, false}, SeedsCase{"flprcpz", 3, 300, 300, false},
                      SeedsCase{"flprcpz", 4, 300, 300, false}, SeedsCase{"flprcpq", 2, 300, 300, false},
                      SeedsCase{"flprcpq", 3, 1000, 300, true}, SeedsCase{"flprcpq", 4, 5000, 300, true},
                      SeedsCase{"rcpprz", 2, 1000, 300, true}, SeedsCase{"rcpprz", 3, 600, 300, true},
                      SeedsCase{"rcpprz", 4, 600, 300, true}, SeedsCase{"rcpprq", 2, 300, 300, false},
                      SeedsCase{"rcpprq", 3, 3000, 300, true}),
    seeds_name);

}  // namespace
}  // namespace e2e
