// The library against its reference: every case runs once through the public
// routine (which takes a fast routine wherever its predicate holds) and once
// through the reference, each in a child process of its own, and the two must leave
// the same bytes: every matrix the routine touched, work matrices included,
// bit for bit (zero signs too), what it printed, and its exit status (a
// failure must be the same failure). Some rows also name the values the
// reference must give.

#include "support.hpp"

#include <ratmat/detail/reference.hpp>

#include <oracle/texts.hpp>

#include <ratmat/detail/fast_routines.hpp>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using namespace rmtest;
namespace ref = ratmat::reference;

// ---- running one side in a child ------------------------------------------

using outcome = child_outcome;

void dump(const owned& m) {
    std::fwrite(m.raw().data(), sizeof(double), m.raw().size(), stdout);
}

enum class side { library, reference };

// Both sides of one case, each in a child that ends by dumping the matrices
// it left; the library's outcome.
outcome both(const std::function<void(side)>& body) {
    const outcome lib = in_child([&] { body(side::library); });
    const outcome reference = in_child([&] { body(side::reference); });
    EXPECT_EQ(lib, reference);
    return lib;
}

::testing::AssertionResult fails_in(const outcome& o, const char* routine) {
    const std::string want = oracle::too_large_stop(routine);
    if (o.status == 1 && o.out.ends_with(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o << ", want the failure of " << routine;
}

// ---- values ---------------------------------------------------------------

constexpr double two53 = 0x1p53, q1 = 10007, q2 = 10009;

// Members meant to break shortcuts: unit factors over primes beyond the
// table, unreduced pairs, negative and zero denominators, negative zeros and
// members on both sides of 2^53 and beyond 2^63.
const std::vector<fraction>& hostile_pool() {
    static const std::vector<fraction> pool = {
        {-q1, q1}, {q1, q1}, {-q2, q2}, {q1, 2 * q1}, {-q2, 2 * q2}, {2 * q1, q1}, {6, 4}, {-12, 18},
        {3, -4}, {-5, -10}, {5, 0}, {-5, 0}, {0, 0}, {0, -3}, {-0.0, 1}, {-0.0, 5}, {0, 1}, {1, 1}, {-1, 1},
        {two53 - 1, 1}, {1, two53 - 1}, {two53, 1}, {-two53, 3}, {0x1p60, 1}, {1, 0x1p60}, {0x1p63, 1},
        {-0x1p64 * 3, 1}, {0x1p70, 7}, {q1 * 0x1p40, q1}, {7.5, 15}};
    return pool;
}

// rndsigned(n): 0, odd r as drawn, even r negated.
double rndsigned(std::mt19937_64& gen, int n) {
    const int r = static_cast<int>(gen() % static_cast<std::uint64_t>(n));
    return r % 2 ? r : -r;
}

enum class fill { whole, fractions, hostile };

const char* fill_name(fill f) { return f == fill::whole ? "whole" : f == fill::fractions ? "fractions" : "hostile"; }

// An entry as the programs draw them (whole: numerator over 1; fractions:
// denominator |rndsigned + 1|), or one in four from the hostile pool.
fraction draw(std::mt19937_64& gen, fill f) {
    if (f == fill::hostile && gen() % 4 == 0) return hostile_pool()[gen() % hostile_pool().size()];
    const double n = rndsigned(gen, 100);
    if (f == fill::whole) return {n, 1};
    return {n, std::fabs(rndsigned(gen, 98) + 1)};
}

owned random_matrix(std::mt19937_64& gen, int rows, int cols, fill f) {
    owned m(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) m.set(r, c, draw(gen, f));
    return m;
}

// An invertible matrix whose inverse stays exact at every order: L U with
// unit triangular factors of entries -1, 0 and 1, so every pivot is 1; for
// fractions each row then scaled by a small fraction, which becomes the
// pivot; for the hostile fill a quarter of the entries replaced from the pool.
owned invertible(std::mt19937_64& gen, int n, fill f) {
    std::vector<int> l(static_cast<std::size_t>(n * n)), u(l.size());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            l[static_cast<std::size_t>(r * n + c)] = r == c ? 1 : r > c ? static_cast<int>(gen() % 3) - 1 : 0;
            u[static_cast<std::size_t>(r * n + c)] = r == c ? 1 : r < c ? static_cast<int>(gen() % 3) - 1 : 0;
        }
    static constexpr fraction scales[] = {{1, 1}, {-1, 1}, {2, 3}, {-3, 2}, {5, 7}, {1, 2}, {-4, 9}, {6, 4}};
    owned m(n, n);
    for (int r = 0; r < n; ++r) {
        const fraction k = f == fill::whole ? fraction{1, 1} : scales[gen() % 8];
        for (int c = 0; c < n; ++c) {
            int sum = 0;
            for (int k2 = 0; k2 < n; ++k2)
                sum += l[static_cast<std::size_t>(r * n + k2)] * u[static_cast<std::size_t>(k2 * n + c)];
            m.set(r, c, {sum * k.numerator, k.denominator});
            if (f == fill::hostile && gen() % 4 == 0) m.set(r, c, hostile_pool()[gen() % hostile_pool().size()]);
        }
    }
    return m;
}

// ---- fractions ------------------------------------------------------------

struct pair_row {
    const char* name;
    fraction a, b;
};

const std::vector<pair_row>& pair_rows() {
    static const std::vector<pair_row> rows = [] {
        std::vector<pair_row> r = {
            {"thirds", {1, 3}, {1, 3}},
            {"halves to one", {1, 2}, {1, 2}},
            {"unit over a prime beyond the table", {-q1, q1}, {-1, 1}},
            {"limit below", {two53 - 2, 1}, {1, 1}},
            {"limit held", {two53 - 1, 1}, {1, 1}},
            {"limit not held", {two53 - 1, 1}, {2, 1}},
            {"held beyond the limit", {0x1p52, 1}, {0x1p52, 1}},
            {"beyond 2^63 rounded in doubles", {0x1p70, 1}, {1, 1}},
            {"beyond 2^63 held", {0x1p70, 3}, {0x1p70, 3}},
            {"common factor beyond the table kept", {q1 * 0x1p40, 3 * q1}, {0, 1}},
            {"remaining common factor where not held", {0x1p70, q1}, {0x1p20, q1}},
            {"remaining common factor of small members, 64 bits", {0x1p40 + 1, q1}, {0x1p40, q1}},
            {"remaining common factor of small members, 128 bits", {0x1p52 + 1, q1}, {0x1p51, q1}},
            {"remaining common factor of a term", {two53 - 1, q1}, {q1, 3}},
            {"beyond 128 bits", {0x1p100, 3}, {0x1p90, 5}},
            {"common factor wider than 64 bits", {0, 0x1p36 * q1}, {0x1p30, 3 * 0x1p30}},
            {"double range left", {0x1p1023, 1}, {0x1p1023, 1}},
            {"negative zeros", {-0.0, 1}, {-0.0, 1}},
            {"zero denominators", {5, 0}, {3, 0}},
            {"non-whole", {7.5, 15}, {1, 3}},
            {"not a number", {std::nan(""), 1}, {1, 1}},
            {"infinite", {INFINITY, 1}, {1, 2}},
        };
        const auto& pool = hostile_pool();
        for (const fraction& a : pool)
            for (const fraction& b : pool) r.push_back({"hostile", a, b});
        return r;
    }();
    return rows;
}

TEST(Equivalence, ReducefOnEveryMember) {
    for (const pair_row& row : pair_rows()) {
        for (const fraction f : {row.a, row.b, fraction{row.a.numerator, row.b.denominator}}) {
            SCOPED_TRACE(std::string(row.name) + ": " + show(f));
            const fraction lib = ratmat::reducef(f.numerator, f.denominator);
            const fraction want = ref::reducef(f.numerator, f.denominator);
            EXPECT_TRUE(same_fraction(lib, want) || (std::isnan(lib.numerator) && std::isnan(want.numerator)));
        }
    }
}

TEST(Equivalence, AddfAndTheEntriesOfTheElementwiseRoutines) {
    for (const pair_row& row : pair_rows()) {
        SCOPED_TRACE(std::string(row.name) + ": " + show(row.a) + " with " + show(row.b));
        both([&](side s) {
            const fraction f = s == side::library ? ratmat::addf(row.a, row.b) : ref::addf(row.a, row.b);
            std::fwrite(&f, sizeof f, 1, stdout);
        });
        for (int routine = 0; routine < 3; ++routine) {
            both([&](side s) {
                const owned a{{row.a}}, b{{row.b}};
                owned c(1, 1);
                const bool lib = s == side::library;
                if (routine == 0) (lib ? ratmat::addm : ref::addm)(a.get(), b.get(), c.get());
                if (routine == 1) (lib ? ratmat::subm : ref::subm)(a.get(), b.get(), c.get());
                if (routine == 2)
                    (lib ? ratmat::smulm : ref::smulm)(row.b.numerator, row.b.denominator, a.get(), c.get());
                dump(c);
            });
        }
    }
}

fraction first_entry(const outcome& o) {
    fraction f{};
    if (o.out.size() >= sizeof f) std::memcpy(&f, o.out.data(), sizeof f);
    return f;
}

// Whole numbers of 2^53 and more that a double holds are stored as they are;
// the failure path is left for values that cannot be held.
TEST(Equivalence, TheLimitIsWhetherADoubleHoldsTheValue) {
    const auto addm = [](fraction x, fraction y) {
        return both([=](side s) {
            const owned a{{x}}, b{{y}};
            owned c(1, 1);
            (s == side::library ? ratmat::addm : ref::addm)(a.get(), b.get(), c.get());
            dump(c);
        });
    };
    EXPECT_TRUE(same_fraction(first_entry(addm({0x1p52, 1}, {0x1p52, 1})), {9007199254740992.0, 1}));
    EXPECT_TRUE(same_fraction(first_entry(addm({two53 - 2, 1}, {1, 1})), {two53 - 1, 1}));
    EXPECT_TRUE(same_fraction(first_entry(addm({two53 - 1, 1}, {1, 1})), {two53, 1}));
    EXPECT_TRUE(fails_in(addm({two53 - 1, 1}, {2, 1}), "addm"));
    // Not held even once the remaining common factor is out: 2^70 + 1.
    EXPECT_TRUE(fails_in(addm({0x1p70, 1}, {1, 1}), "addm"));
    // Past the table the factor 10007 stays while the value is held.
    const outcome scaled = both([](side s) {
        const owned a{{{q1 * 0x1p20, q1}}};
        owned c(1, 1);
        (s == side::library ? ratmat::smulm : ref::smulm)(0x1p20, 3, a.get(), c.get());
        dump(c);
    });
    EXPECT_TRUE(same_fraction(first_entry(scaled), {11002812859154432.0, 30021}));
    // q (2^70 + 2^20) / q^2: not held, so q goes too.
    EXPECT_TRUE(same_fraction(first_entry(addm({0x1p70, q1}, {0x1p20, q1})), {0x1p70 + 0x1p20, q1}));
    // The same for small members whose sum over q^2 is not held.
    EXPECT_TRUE(same_fraction(first_entry(addm({0x1p40 + 1, q1}, {0x1p40, q1})), {0x1p41 + 1, q1}));
    EXPECT_TRUE(same_fraction(first_entry(addm({0x1p52 + 1, q1}, {0x1p51, q1})), {0x1p52 + 0x1p51 + 1, q1}));
    // The common factor of four primes beyond the table, wider than 64 bits.
    const double p12 = q1 * 100000007.0, p34 = q2 * 100000037.0;
    const outcome wide = both([=](side s) {
        const owned a{{{3 * p12, 11 * p12}}};
        owned c(1, 1);
        (s == side::library ? ratmat::smulm : ref::smulm)(5 * p34, 7 * p34, a.get(), c.get());
        dump(c);
    });
    EXPECT_TRUE(same_fraction(first_entry(wide), {15, 77}));
    EXPECT_TRUE(fails_in(addm({0x1p1023, 1}, {0x1p1023, 1}), "addm"));
    const outcome sum = both([](side s) {
        const fraction f = (s == side::library ? ratmat::addf : ref::addf)({0x1p100, 3}, {0x1p90, 5});
        std::fwrite(&f, sizeof f, 1, stdout);
    });
    EXPECT_TRUE(same_fraction(first_entry(sum), {5 * 0x1p100 + 3 * 0x1p90, 15}));
}

// Entries whose numerators are -2^63, 2^63 - 1024 and 2^63 exactly: the edge
// of the 64-bit path, on both sides, with the values the rule gives them.
TEST(Equivalence, ElementwiseEntriesAtTheEdgeOf64Bits) {
    struct row {
        const char* name;
        int routine;  // addm, subm, smulm
        fraction a, b;
        fraction want;
    };
    const row rows[] = {
        {"-2^62 - 2^62", 0, {-0x1p62, 1}, {-0x1p62, 1}, {-0x1p63, 1}},
        {"-2^62 minus 2^62", 1, {-0x1p62, 1}, {0x1p62, 1}, {-0x1p63, 1}},
        {"2^62 + 2^62", 0, {0x1p62, 1}, {0x1p62, 1}, {0x1p63, 1}},
        {"-2^62 times 2", 2, {-0x1p62, 1}, {2, 1}, {-0x1p63, 1}},
        {"(2^63 - 1024) - 2^63 over 3", 1, {0x1p63 - 1024, 3}, {0x1p63, 3}, {-1024, 3}},
        {"2^63 over 3 minus 2^62 over 3", 1, {0x1p63, 3}, {0x1p62, 3}, {0x1p62, 3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const outcome o = both([&](side s) {
            const owned a{{r.a}}, b{{r.b}};
            owned c(1, 1);
            const bool lib = s == side::library;
            if (r.routine == 0) (lib ? ratmat::addm : ref::addm)(a.get(), b.get(), c.get());
            if (r.routine == 1) (lib ? ratmat::subm : ref::subm)(a.get(), b.get(), c.get());
            if (r.routine == 2) (lib ? ratmat::smulm : ref::smulm)(r.b.numerator, r.b.denominator, a.get(), c.get());
            dump(c);
        });
        EXPECT_TRUE(same_fraction(first_entry(o), r.want));
    }
}

// ---- elementwise matrices, with the aliasing allowed ----------------------

TEST(Equivalence, ElementwiseMatricesWithTheirResultOnAnOperand) {
    std::mt19937_64 gen(0xe1e0001);
    for (fill f : {fill::whole, fill::fractions, fill::hostile})
        for (int n = 1; n <= 12; ++n)
            for (int alias = 0; alias < 4; ++alias) {
                SCOPED_TRACE(std::string(fill_name(f)) + " order " + std::to_string(n) + " alias " +
                             std::to_string(alias));
                const owned x = random_matrix(gen, n, n + 1, f), y = random_matrix(gen, n, n + 1, f);
                const fraction k = draw(gen, f);
                for (int routine = 0; routine < 3; ++routine)
                    both([&](side s) {
                        owned a = x, b = y, c(n, n + 1);
                        rmatrix* out = alias == 1 ? a.get() : alias == 2 ? b.get() : c.get();
                        const rmatrix* right = alias == 3 ? a.get() : b.get();
                        const bool lib = s == side::library;
                        if (routine == 0) (lib ? ratmat::addm : ref::addm)(a.get(), right, out);
                        if (routine == 1) (lib ? ratmat::subm : ref::subm)(a.get(), right, out);
                        if (routine == 2) (lib ? ratmat::smulm : ref::smulm)(k.numerator, k.denominator, a.get(), out);
                        dump(a);
                        dump(b);
                        dump(c);
                    });
            }
}

// ---- the product ----------------------------------------------------------

outcome product(const owned& a, const owned& b) {
    return both([&](side s) {
        owned c(a.rows(), b.cols());
        (s == side::library ? ratmat::mulm : ref::mulm)(a.get(), b.get(), c.get());
        dump(c);
    });
}

TEST(Equivalence, ProductAtEveryOrder) {
    std::mt19937_64 gen(0xe1e0002);
    for (fill f : {fill::whole, fill::fractions, fill::hostile})
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(std::string(fill_name(f)) + " order " + std::to_string(n));
            product(random_matrix(gen, n, n, f), random_matrix(gen, n, n, f));
            product(random_matrix(gen, n, n, f), random_matrix(gen, n, 2 * n, f));
            product(random_matrix(gen, 1 + n % 3, n, f), random_matrix(gen, n, 2 + n % 4, f));
        }
}

TEST(Equivalence, GeneralProduct) {
    std::mt19937_64 gen(0xe1e0003);
    // Wider than a block of the running sums, and a left operand of more columns.
    product(random_matrix(gen, 2, 3, fill::fractions), random_matrix(gen, 3, 70, fill::fractions));
    product(random_matrix(gen, 2, 70, fill::whole), random_matrix(gen, 70, 2, fill::whole));
    product(random_matrix(gen, 2, 40, fill::whole), random_matrix(gen, 40, 30, fill::whole));
    // Members of 2^53 and more: terms held beyond the limit cancel.
    const outcome cancel = product(owned{{{0x1p27, 1}, {0x1p27, 1}}}, owned{{{0x1p27, 1}}, {{-0x1p27, 1}}});
    EXPECT_TRUE(same_fraction(first_entry(cancel), {0, 1}));
    // The last term counts: 2^53 + 2^53 - 2 is held, 2^53 + 2^53 - 1 is not.
    const owned column{{{1, 1}}, {{1, 1}}, {{-1, 1}}};
    const outcome last = product(owned{{{two53, 1}, {two53, 1}, {2, 1}}}, column);
    EXPECT_TRUE(same_fraction(first_entry(last), {2 * two53 - 2, 1}));
    EXPECT_TRUE(fails_in(product(owned{{{two53, 1}, {two53, 1}, {1, 1}}}, column), "mulm"));
    EXPECT_TRUE(fails_in(product(owned{{{100000007, 1}}}, owned{{{100000037, 1}}}), "mulm"));
    EXPECT_TRUE(fails_in(product(owned{{{1, 100000007}, {1, 100000037}}}, owned{{{1, 1}}, {{1, 1}}}), "mulm"));
    // A term, and a sum over a denominator 1, not held until the common
    // factor q is out.
    const outcome term = product(owned{{{two53 - 1, q1}}}, owned{{{q1, 3}}});
    EXPECT_TRUE(same_fraction(first_entry(term), {two53 - 1, 3}));
    const outcome over_one = product(owned{{{1, 1}, {1, 1}}}, owned{{{0x1p40, 1}}, {{q1, 3 * q1}}});
    EXPECT_TRUE(same_fraction(first_entry(over_one), {3 * 0x1p40 + 1, 3}));
    // A term on the limit, each side of it.
    product(owned{{{two53 - 1, 1}}}, owned{{{1, 1}}});
    product(owned{{{0x1p26, 1}}}, owned{{{0x1p27, 1}}});
    product(owned{{{0x1p26 + 1, 1}}}, owned{{{0x1p27 - 1, 1}}});
    // Zero denominators and a non-whole entry go the plain way.
    product(owned{{{1, 0}, {2, 3}}}, owned{{{1, 1}}, {{0, 0}}});
    product(owned{{{1.5, 2}, {2, 3}}}, owned{{{1, 1}}, {{3, 1}}});
}

// ---- the passes and the inverse -------------------------------------------

struct pass_work {
    explicit pass_work(const owned& x) : t(x.rows(), x.rows()), e(t), p(t), s(t), v(t), target(x) {}
    void dump_all() const {
        for (const owned* m : {&t, &e, &p, &s, &v, &target}) dump(*m);
    }
    owned t, e, p, s, v, target;
};

outcome passes(const owned& x, bool down) {
    return both([&](side s) {
        pass_work w(x);
        const auto pass = down ? (s == side::library ? ratmat::elimdown : ref::elimdown)
                               : (s == side::library ? ratmat::elimup : ref::elimup);
        pass(w.t.get(), w.e.get(), w.p.get(), w.s.get(), w.v.get(), w.target.get());
        w.dump_all();
    });
}

outcome inverse(const owned& x) {
    return both([&](side s) {
        inverse_work w(x.rows());
        w.load(x);
        if (s == side::library)
            w.invert();
        else
            ref::invm(w.source.get(), w.copy.get(), w.result.get(), w.transform.get(), w.elementary.get(),
                      w.previous.get(), w.scratch.get(), w.saved.get(), w.augmented.get(), w.work.get());
        for (const owned* m : {&w.source, &w.copy, &w.result, &w.transform, &w.elementary, &w.previous, &w.scratch,
                               &w.saved, &w.augmented, &w.work})
            dump(*m);
    });
}

// The upper triangle of x with 1/1 on the diagonal, as elimup expects it.
owned unit_upper(owned x) {
    for (int r = 0; r < x.rows(); ++r)
        for (int c = 0; c <= r; ++c) x.set(r, c, {r == c ? 1.0 : 0.0, 1});
    return x;
}

TEST(Equivalence, PassesAndInverseAtEveryOrder) {
    std::mt19937_64 gen(0xe1e0004);
    for (fill f : {fill::whole, fill::fractions, fill::hostile})
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(std::string(fill_name(f)) + " order " + std::to_string(n));
            const owned x = invertible(gen, n, f);
            passes(x, true);
            passes(unit_upper(x), false);
            passes(x, false);
            const outcome o = inverse(x);
            if (f != fill::hostile) {
                EXPECT_EQ(o.status, 0) << o;
            }
            if (n <= 6) inverse(random_matrix(gen, n, n, f));  // the programs' own draws, zero pivots and all
        }
}

// The copy need not hold what the augmented matrix took from the source: the
// source is X, and U is formed from the copy. A copy that differs from the
// source in its last entry alone, or in its first, must not be taken for it.
TEST(Equivalence, InverseWithTheCopyApartFromTheSource) {
    const owned x{{{1, 1}, {2, 1}, {0, 1}}, {{3, 1}, {4, 1}, {1, 2}}, {{0, 1}, {5, 3}, {1, 1}}};
    owned last = x, first = x, unreduced = x;
    last.set(2, 2, {7, 1});
    first.set(0, 0, {3, 1});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) unreduced.set(r, c, {2 * x.at(r, c).numerator, 2 * x.at(r, c).denominator});
    for (const owned* copy : {&last, &first, &unreduced})
        both([&](side s) {
            inverse_work w(3);
            w.source = x;
            w.copy = *copy;
            if (s == side::library)
                w.invert();
            else
                ref::invm(w.source.get(), w.copy.get(), w.result.get(), w.transform.get(), w.elementary.get(),
                          w.previous.get(), w.scratch.get(), w.saved.get(), w.augmented.get(), w.work.get());
            for (const owned* m : {&w.result, &w.source, &w.augmented, &w.work}) dump(*m);
        });
}

// Work matrices that share storage leave the passes to the reference: the
// fast routines keep values in matrices the reference overwrites. invm refuses
// them before it writes anything.
TEST(Equivalence, PassesAndInverseOnSharedWorkMatrices) {
    std::mt19937_64 gen(0xe1e0007);
    for (int n = 2; n <= 4; ++n) {
        const owned x = invertible(gen, n, fill::fractions);
        for (bool down : {true, false})
            both([&](side s) {
                pass_work w(down ? x : unit_upper(x));
                const auto pass = down ? (s == side::library ? ratmat::elimdown : ref::elimdown)
                                       : (s == side::library ? ratmat::elimup : ref::elimup);
                pass(w.t.get(), w.e.get(), w.p.get(), w.p.get(), w.v.get(), w.target.get());
                w.dump_all();
            });
        const outcome refused = in_child([&] {
            inverse_work w(n);
            w.load(x);
            ratmat::invm(w.source.get(), w.copy.get(), w.result.get(), w.transform.get(), w.elementary.get(),
                         w.previous.get(), w.saved.get(), w.saved.get(), w.augmented.get(), w.work.get());
        });
        EXPECT_EQ(refused, (outcome{1, "\n invm() error - matrices share storage\n Press a key to continue"}));
    }
}

// ---- the defects, each a row ----------------------------------------------

// A unit factor times -q/q, q beyond the table, is q/q, which is 1/1.
TEST(Equivalence, UnitFactorTimesMinusQOverQIsOne) {
    const outcome o = inverse(owned{{{-q1, q1}, {-1, 1}}, {{-1, 2}, {-1, 1}}});
    ASSERT_EQ(o.status, 0);
    fraction row0[2];
    std::memcpy(row0, o.out.data() + 2 * 8 * sizeof(double), sizeof row0);  // the result, after source and copy
    EXPECT_TRUE(same_fraction(row0[0], {-20014, q1}));
    EXPECT_TRUE(same_fraction(row0[1], {20014, q1}));

    const outcome down = passes(owned{{{1, 1}, {0, 1}, {0, 1}}, {{0, 1}, {1, 1}, {-q1, q1}}, {{0, 1}, {1, 1}, {1, 1}}}, true);
    fraction row2[3];
    std::memcpy(row2, down.out.data() + 2 * 3 * 2 * sizeof(double), sizeof row2);  // row 2 of the transform
    EXPECT_TRUE(same_fraction(row2[0], {0, 1}));
    EXPECT_TRUE(same_fraction(row2[1], {-1, 2}));
    EXPECT_TRUE(same_fraction(row2[2], {1, 2}));

    // The pivot -q/q puts -q/q in the transform; times -1/1 as the next
    // column is gathered it is 1/1.
    const outcome t = passes(owned{{{1, 1}, {0, 1}}, {{1, 1}, {-q1, q1}}}, true);
    fraction t1[2];
    std::memcpy(t1, t.out.data() + 4 * sizeof(double), sizeof t1);  // row 1 of the transform
    EXPECT_TRUE(same_fraction(t1[0], {1, 1}));
    EXPECT_TRUE(same_fraction(t1[1], {-q1, q1}));

    // -q/q in L [X | I], times -1/1 of the backward transform.
    inverse(owned{{{1, 1}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {-q1, q1}}, {{0, 1}, {0, 1}, {1, 1}}});
}

// Entries of unit factors and -q/q, where the shortcut for unit factors must
// tell -q/q apart: every pass and product of the inverse meets such terms.
TEST(Equivalence, InverseOfUnitsAndMinusQOverQ) {
    std::mt19937_64 gen(0xe1e0006);
    const fraction kinds[] = {{0, 1}, {1, 1}, {-1, 1}, {-q1, q1}, {-q2, q2}, {1, 1}, {-1, 1}, {2, 1}};
    for (int i = 0; i < 200; ++i) {
        const int n = 2 + i % 3;
        owned x(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) x.set(r, c, r == c ? fraction{1, 1} : kinds[gen() % 8]);
        inverse(x);
        if (i % 4 == 0) passes(unit_upper(x), false);
    }
}

// Unit factors 1/1 and -1/1 times entries that are not in normal form (of the
// source, in L [X | I], and of a product's operands): such a term is that
// entry normalised, never the entry as it stands, whichever side the unit is.
TEST(Equivalence, UnitFactorsTimesUnreducedEntries) {
    const fraction unreduced[] = {{6, 4}, {-q1, q1}, {q1, q1}, {2 * q1, -q1}, {-0.0, 3}};
    for (const fraction u : unreduced) {
        SCOPED_TRACE(show(u));
        inverse(owned{{{1, 1}, u}, {{0, 1}, {1, 1}}});
        inverse(owned{{{-1, 1}, u}, {{1, 1}, {1, 1}}});
        inverse(owned{{{1, 1}, {0, 1}, u}, {{-1, 1}, {1, 1}, u}, {{1, 1}, u, {1, 1}}});
        for (const fraction unit : {fraction{1, 1}, fraction{-1, 1}}) {
            product(owned{{unit, u}, {u, unit}}, owned{{u, unit}, {unit, u}});
            passes(owned{{unit, u}, {{0, 1}, unit}}, false);
        }
    }
}

// Matrices of the programs' fill for fractions whose passes meet sums that a
// double holds only once the common factor beyond the table is out.
TEST(Equivalence, InverseWhoseSumsTakeTheRestOfTheCommonFactor) {
    const owned drawn[] = {
        owned{{{1, 1}, {3, 1}, {1, 2}, {3, 4}}, {{3, 4}, {5, 1}, {-4, 2}, {-4, 1}},
              {{1, 1}, {1, 4}, {1, 1}, {-4, 1}}, {{5, 1}, {1, 1}, {3, 4}, {3, 1}}},
        owned{{{5, 1}, {3, 1}, {-4, 1}, {3, 2}}, {{1, 4}, {3, 1}, {1, 1}, {1, 4}},
              {{3, 1}, {5, 4}, {3, 1}, {-2, 1}}, {{-4, 2}, {5, 1}, {5, 4}, {-4, 4}}},
    };
    for (const owned& x : drawn) {
        const outcome o = inverse(x);
        EXPECT_EQ(o.status, 0) << o;
        passes(x, true);
    }
}

// Elementary entries on the limit: held products stay as built, others are
// normalised, and what cannot be held fails in the pass.
TEST(Equivalence, ElementaryEntriesOnTheLimit) {
    passes(owned{{{0x1p26, 1}, {0, 1}}, {{0x1p27, 3}, {1, 1}}}, true);
    passes(owned{{{0x1p26 + 1, 1}, {0, 1}}, {{0x1p27 - 1, 3}, {1, 1}}}, true);
    passes(owned{{{3 * 0x1p40, 1}, {0, 1}}, {{0x1p20, 3}, {1, 1}}}, true);
    EXPECT_TRUE(fails_in(passes(owned{{{100000007, 100000037}, {0, 1}}, {{100000039, 100000049}, {1, 1}}}, true),
                         "elimdown"));
    passes(owned{{{1, 1}, {two53 - 1, 1}}, {{0, 1}, {1, 1}}}, false);
    passes(owned{{{1, 1}, {two53, 1}}, {{0, 1}, {1, 1}}}, false);
    // Held past the limit, kept as built; and a zero over a denominator no
    // double holds, which becomes 0/1 with the sign step applied.
    passes(owned{{{0x1p40, 1}, {0, 1}}, {{0x1p30, 7}, {1, 1}}}, true);
    // Row 1, column 0 of the elementary matrix (after the transform) for a
    // zero below the pivot 3/1: -0/d times 1/3. Where 3d is not held it is
    // normalised, 0/1 with the sign step applied; where it is held it stays
    // as built, its denominator too.
    struct zero_row {
        const char* name;
        double d;
        fraction want;
    };
    const zero_row zeros[] = {
        {"3d not held", two53 - 1, {-0.0, 1}},
        {"3d not held, negative", -(two53 - 1), {0.0, 1}},
        {"3d held", two53, {-0.0, 3 * two53}},
        {"3d held, negative", -two53, {-0.0, -3 * two53}},
        {"3d held, below the limit", 1, {-0.0, 3}},
    };
    for (const zero_row& row : zeros) {
        SCOPED_TRACE(row.name);
        const outcome o = passes(owned{{{3, 1}, {0, 1}}, {{0, row.d}, {1, 1}}}, true);
        ASSERT_EQ(o.status, 0) << o;
        fraction e10;
        std::memcpy(&e10, o.out.data() + (8 + 4) * sizeof(double), sizeof e10);
        EXPECT_TRUE(same_fraction(e10, row.want)) << show(e10);
    }
}

// ---- the fast routines' range ----------------------------------------------

// Which of x's members are 2^53 or more.
bool past_limit(const owned& x) {
    return std::any_of(x.raw().begin(), x.raw().end(), [](double v) { return std::fabs(v) >= two53; });
}

// The fast routines take members of every magnitude and store results past
// 2^53 wherever a double holds them: such values must not send a product, a
// pass or an inverse back to the reference.
TEST(Equivalence, FastRoutinesCarryMembersOfEveryMagnitude) {
    const owned a{{{0x1p50, 1}, {3, 1}}, {{-q1 * 0x1p38, 1}, {1, 0x1p30}}};
    const owned b{{{8, 1}, {0x1p10, 3}}, {{0x1p51, 1}, {0, 1}}};
    // Diagonal, so that every sum is held: members past 2^63, 2^128 and 2^1000.
    const owned wide{{{0x1p70, 3}, {0, 1}}, {{0, 1}, {-q1 * 0x1p200, 0x1p1000}}};
    for (const auto& [x, y] : {std::pair{&a, &b}, std::pair{&wide, &b}, std::pair{&a, &wide}}) {
        owned lib(2, 2), want(2, 2);
        const auto operands = ratmat::fast::mulm_applies(
            x->get(), y->get(), ratmat::detail::check_product(x->get(), y->get(), lib.get()));
        ASSERT_TRUE(operands);
        ratmat::detail::smooth_memo memo;
        ratmat::fast::mulm(operands->a, operands->b, lib.get(), memo);
        ref::mulm(x->get(), y->get(), want.get());
        EXPECT_EQ(lib.raw(), want.raw());
        EXPECT_TRUE(past_limit(want));
    }

    // elimdown's fast routine on x: "y" where it took the pass and left a
    // member past 2^53, "n" where it took it otherwise, "-" where it declined.
    const auto by_fast_routine = [](const owned& x) {
        return in_child([&] {
                   pass_work w(x);
                   const ratmat::fast::pass_matrices pass{w.t.get(), w.e.get(), w.p.get(),
                                                            w.s.get(), w.v.get(), w.target.get()};
                   ratmat::detail::smooth_memo memo;
                   const auto known =
                       ratmat::fast::pass_applies(pass, ratmat::detail::check_pass(pass, "elimdown"), 1);
                   if (known) ratmat::fast::elimdown(pass, *known, memo);
                   const char c = !known ? '-' : past_limit(w.t) || past_limit(w.target) || past_limit(w.p) ? 'y' : 'n';
                   std::fwrite(&c, 1, 1, stdout);
               })
            .out;
    };
    const owned held{{{1, 1}, {0x1p60, 1}, {0, 1}}, {{0, 1}, {2, 1}, {0x1p55, 3}}, {{2, 1}, {0x1p61, 1}, {1, 1}}};
    EXPECT_EQ(passes(held, true).status, 0);
    EXPECT_EQ(by_fast_routine(held), "y");
    inverse(held);
    // Members past 2^63, 2^128 and 2^256 whose differences are held.
    const owned past_63{{{1, 1}, {0x1p70, 1}, {0x1p200, 1}},
                        {{0, 1}, {2, 1}, {0x1p130, 1}},
                        {{0x1p100, 1}, {3 * 0x1p170, 1}, {3 * 0x1p300, 1}}};
    EXPECT_EQ(passes(past_63, true).status, 0);
    EXPECT_EQ(by_fast_routine(past_63), "y");

    // Passes and inverses of the inverse programs' whole fill scaled to order
    // 8 (entries rndsigned(6), a zero on the diagonal made 1), each side in a
    // child; now and then a pass stores a member past 2^53.
    std::mt19937_64 gen(0xe1e0008);
    int carried = 0;
    for (int i = 0; i < 60; ++i) {
        owned x(8, 8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const double v = rndsigned(gen, 6);
                x.set(r, c, {v == 0 && r == c ? 1 : v, 1});
            }
        const outcome o = passes(x, true);
        inverse(x);
        if (o.status == 0) carried += by_fast_routine(x) == "y";
    }
    EXPECT_GE(carried, 1);
}

// ---- the smooth part --------------------------------------------------------

// The part of a common factor made of the table's primes, which the fast
// routines divide out in place of the walk: each g built from table primes (the
// expected part) times primes beyond the table; through the memo too, those
// of 64 bits and the wider ones, more factors than it has slots, each met
// twice.
TEST(Equivalence, SmoothPartOfCommonFactors) {
    using ratmat::detail::u128;
    const std::uint64_t table[] = {1, 2, 3, 6, 9973, 9967, 2 * 9973, 1024 * 243, 9973ull * 9967 * 9949, 1ull << 40};
    const std::uint64_t beyond[] = {1, 10007, 10009, 10007ull * 10009, 100000007, 100000007ull * 100000037,
                                    10007ull * 10007 * 10007};
    std::vector<std::pair<u128, u128>> cases;
    for (const std::uint64_t t : table)
        for (const std::uint64_t b : beyond)
            for (const std::uint64_t widen : {std::uint64_t{1}, std::uint64_t{100000039} * 100000049}) {
                u128 g;
                if (!__builtin_mul_overflow(u128{t} * b, u128{widen}, &g)) cases.emplace_back(g, t);
            }
    ratmat::detail::smooth_memo memo;
    for (int round = 0; round < 2; ++round)
        for (const auto& [g, want] : cases) {
            SCOPED_TRACE(std::to_string(static_cast<double>(g)));
            EXPECT_TRUE(ratmat::detail::smooth_part(g) == want);
            if (g >> 64 == 0) {
                const auto g64 = static_cast<std::uint64_t>(g);
                EXPECT_EQ(ratmat::detail::smooth_part(g64), want);
                EXPECT_EQ(memo.smooth(g64), want);
            } else {
                EXPECT_TRUE(memo.smooth(g) == want);
            }
        }
}

// The gcd of the fast routines' 128-bit members: x g and y g with x, y coprime, of
// every width up to 128 bits, in both orders, and with a zero.
TEST(Equivalence, GcdOfWideMembers) {
    using ratmat::detail::u128;
    const u128 coprime[][2] = {{1, 1},
                               {3, 4},
                               {10007, 10009},
                               {u128{100000007} * 100000037, u128{1} << 40},
                               {(u128{1} << 61) - 1, u128{10007} * 10009 * 10037},
                               {(u128{1} << 63) * 3 + 5, 7}};
    const u128 factors[] = {1, 2, 6, 1024, 10007, u128{1} << 40, u128{100000039} * 100000049 * 8,
                            (u128{1} << 61) - 1};
    for (const auto& xy : coprime)
        for (const u128 g : factors) {
            u128 a, b;
            if (__builtin_mul_overflow(xy[0], g, &a) || __builtin_mul_overflow(xy[1], g, &b)) continue;
            SCOPED_TRACE(std::to_string(static_cast<double>(a)) + ", " + std::to_string(static_cast<double>(b)));
            EXPECT_TRUE(ratmat::detail::gcd128(a, b) == g);
            EXPECT_TRUE(ratmat::detail::gcd128(b, a) == g);
            EXPECT_TRUE(ratmat::detail::gcd128(0, a) == a);
            EXPECT_TRUE(ratmat::detail::gcd128(b, 0) == b);
        }
}

// ---- printing -------------------------------------------------------------

outcome printed(const owned& m, bool fraction_style) {
    return both([&](side s) {
        if (fraction_style)
            (s == side::library ? ratmat::printm<ratmat::style::fraction> : ref::printm<ratmat::style::fraction>)(m.get());
        else
            (s == side::library ? ratmat::printm<ratmat::style::integer> : ref::printm<ratmat::style::integer>)(m.get());
    });
}

TEST(Equivalence, PrintingMembersOfEveryKind) {
    const owned wide{{{0x1p63, 1}, {-0x1p63, 0x1p64}, {1e300, -3}},
                     {{0x1p63 - 1024, 1}, {-0.0, 1}, {std::nan(""), INFINITY}},
                     {{-1234567, 7654321}, {2.5, 1}, {-0x1p53, 1}}};
    for (bool style : {false, true}) {
        printed(wide, style);
        printed(hostile_pool().size() > 0 ? owned{{hostile_pool()[0], hostile_pool()[5], hostile_pool()[25]}} : wide,
                style);
    }
    std::mt19937_64 gen(0xe1e0005);
    for (int i = 0; i < 20; ++i) printed(random_matrix(gen, 1 + i % 5, 1 + i % 7, fill::hostile), i % 2 == 0);
    // Long rows: the gathered text is written as it fills.
    printed(random_matrix(gen, 3, 120, fill::fractions), true);
}

// Width 0 prints one newline per row and the closing one, for any number of rows.
TEST(Equivalence, PrintingManyRowsOfWidthZero) {
    owned m(600, 0);
    for (bool style : {false, true}) {
        const outcome o = printed(m, style);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, std::string(601, '\n'));
    }
}

}  // namespace
