// Rows at the edges of the exact range: every threshold of the arithmetic and
// the values beside it, zeros and denominators of every sign, common factors
// on either side of the table, and exact sums and products that carry or
// borrow across 64-bit limbs. Each row runs through the public routine (which
// takes its fast path wherever that applies) and through the reference, each
// in a child process of its own; both must leave what the exact model (GMP)
// gives, bit for bit and zero signs included, in every matrix they touch, work
// matrices too, or end on the same failure. Some rows also name the exact
// value they must give.

#include "support.hpp"

#include <ratmat/detail/reference.hpp>

#include <oracle/texts.hpp>

#include <cfloat>
#include <functional>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rmtest;
namespace ref = ratmat::reference;

// ---- three implementations of the routines ----------------------------------

struct routines {
    // The name only labels a failure in check. The pointers below let one call body, written once,
    // run unchanged against any of the three tables.
    const char* name;
    fraction (*reducef)(double, double);
    fraction (*addf)(fraction, fraction);
    // In addm, subm, smulm and mulm the const matrices are the operands and the last one takes the
    // result. The operands are not printed by the bodies that call these, so only the result of
    // such a call is compared.
    void (*addm)(const rmatrix*, const rmatrix*, rmatrix*);
    void (*subm)(const rmatrix*, const rmatrix*, rmatrix*);
    void (*smulm)(double, double, const rmatrix*, rmatrix*);
    void (*mulm)(const rmatrix*, const rmatrix*, rmatrix*);
    // The order of the six matrices is the one check_pass uses: transform, elementary, previous,
    // scratch, saved, target. The target is input and output at once, and the pass works in the
    // other five, so none of them can be const.
    void (*elimdown)(rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*);
    void (*elimup)(rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*);
    // The order is the one check_inverse uses: source, copy, result, transform, elementary,
    // previous, scratch, saved, augmented, work. Nine of the ten have the same type, so the
    // compiler won't notice two of them swapped.
    void (*invm)(rmatrix*, const rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*, rmatrix*,
                 rmatrix*);
};

// The members are filled by position. addm, subm and mulm share one type, as do elimdown and
// elimup, so an entry in the wrong place compiles and shows up only as rows that differ from the
// model.
const routines library{"library",     ratmat::reducef, ratmat::addf,     ratmat::addm,   ratmat::subm,
                       ratmat::smulm, ratmat::mulm,    ratmat::elimdown, ratmat::elimup, ratmat::invm};
const routines reference{"reference", ref::reducef, ref::addf,     ref::addm,   ref::subm,
                         ref::smulm,  ref::mulm,    ref::elimdown, ref::elimup, ref::invm};
// This table is not one of those under test: modelled calls it in the test's own process, where a
// failure arrives as an exception and not as the end of a process.
const routines exact_model{"model",      model::reducef, model::addf,     model::addm,   model::subm,
                           model::smulm, model::mulm,    model::elimdown, model::elimup, model::invm};

// ---- what a call leaves, as text ----------------------------------------------

// One line per entry, "name(r,c) n/d", each member to 17 digits (which tells
// every double apart) and a zero with its sign.
std::string lines(const char* name, const owned& m) {
    // Entries go row by row, and the format is fixed on both sides: same_outcome compares it line
    // by line and check_pins rebuilds one such line to search for. A change of the format here has
    // to be made there too.
    std::string text;
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            text += std::string(name) + "(" + std::to_string(r) + "," + std::to_string(c) + ") " + show(m.at(r, c)) +
                    "\n";
    return text;
}

// A lone fraction is printed as a matrix of one entry, so it reads "addf(0,0) n/d" and a pin's
// default row and column find it.
std::string lines(const char* name, fraction f) { return lines(name, owned{{f}}); }

// What a call left as text, or the failure's output.
using outcome = child_outcome;

// A call of one implementation, returning the text of what it left.
using call = std::function<std::string(const routines&)>;

// This function hides the one of the same name in rmtest, which is why the call inside is
// qualified; without the qualifier, lookup would stop at this function, whose parameters don't
// fit.
outcome in_child(const call& body, const routines& f) {
    return rmtest::in_child([&] {
        // The whole text is built before a byte of it is written. A call that ends the process
        // midway therefore leaves only its failure output, with no matrix lines before it, which
        // is the form modelled gives a failure.
        const std::string text = body(f);
        std::fwrite(text.data(), 1, text.size(), stdout);
    });
}

// The model's outcome: its failures as the library's failure path shows them.
outcome modelled(const call& body) {
    // The body is the same one the children run, so the model fills and prints the same matrices
    // in the same order. The two exceptions stand for the two ways a routine may stop; any other
    // exception passes through to the test.
    try {
        return {0, body(exact_model)};
    } catch (const model::too_large& e) {
        // The text is built from the routine the model says could not hold a value. Since outputs
        // are compared whole, the tested routine has to stop with that same text and with status
        // 1, not merely fail.
        return {1, oracle::too_large_stop(e.routine)};
    } catch (const model::zero_pivot&) {
        return {1, oracle::pivot_stop};
    }
}

::testing::AssertionResult same_outcome(const outcome& got, const outcome& want) {
    // Texts are compared, not doubles: under == a 0 and a -0 would count as equal, and a NaN would
    // differ from itself.
    if (got.status == want.status && got.out == want.out) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "status " << got.status << ", want " << want.status << "\n";
    // The first line that differs.
    std::istringstream g(got.out), w(want.out);
    // Both texts are read in step until a line differs or both are used up, so the loop ends on
    // any input. The strings live across turns because a side that has ended gets a placeholder
    // instead of a line.
    for (std::string gl, wl;;) {
        const bool more_got = static_cast<bool>(std::getline(g, gl));
        const bool more_wanted = static_cast<bool>(std::getline(w, wl));
        // Reached when no line differs, for instance when only the status does, or only a newline
        // at the very end. The message then carries the two statuses alone.
        if (!more_got && !more_wanted) return failure;
        // If one text is shorter, its missing line is shown as "(nothing)" against the other's
        // next line, so a matrix left out altogether is reported at its first entry.
        if (!more_got) gl = "(nothing)";
        if (!more_wanted) wl = "(nothing)";
        if (gl != wl) return failure << "got  " << gl << "\nwant " << wl;
    }
}

// A named value a row must give: entry (r, c) of the matrix what, or of the
// result of the call what; where value is empty, a failure.
struct pin {
    // In the rows for fractions this must equal a case's label letter for letter, such as "subm(b,
    // a)"; in the product rows it is "product"; in the rows for the passes and the inverse it is
    // the name of one of the printed matrices.
    const char* what;
    std::optional<fraction> value;
    // Both default to the first entry, which is all a result of one entry has. A pin elsewhere
    // names its place, as {"target", {{0x1p63, 1}}, 1, 1} does for the second row and column.
    int r = 0, c = 0;
};
// Written in a pin's value place, this leaves the optional empty, which check_pins reads as a
// demand for failure and not as a missing expectation.
constexpr std::nullopt_t fails = std::nullopt;

// The pins are held against the model's outcome, not the library's. check then ties the library
// and the reference to the model, so a pin guards against the case where all of them agree on a
// wrong value.
void check_pins(const std::string& what_ran, const outcome& want, const std::vector<pin>& pins) {
    for (const pin& p : pins) {
        // A fraction row has one list of pins for seven cases, so a pin on "smulm" must be passed
        // over while "addm" runs. With an empty what_ran, as for the passes and the inverse, every
        // pin of the row applies to the one text.
        if (!what_ran.empty() && what_ran != p.what) continue;
        if (!p.value) {
            // Only the status is asked for here; which failure it was is settled by same_outcome.
            // There is no entry to look for after a failure, hence the continue.
            EXPECT_EQ(want.status, 1) << p.what << " must fail";
            continue;
        }
        // The line ends in its newline so that the match takes in the whole denominator: without
        // it a wanted 3/1 would also be found at the start of 3/15.
        const std::string line = std::string(p.what) + "(" + std::to_string(p.r) + "," + std::to_string(p.c) + ") " +
                                 show(*p.value) + "\n";
        EXPECT_NE(want.out.find(line), std::string::npos) << "want " << line << "in\n" << want.out;
    }
}

// Runs body through the library and the reference; both must match the model.
void check(const std::string& row, const call& body, const std::vector<pin>& pins = {},
           const std::string& what_ran = "") {
    // The row's name and values are attached to every failure reported below, including those from
    // check_pins, which doesn't know the row.
    SCOPED_TRACE(row);
    // The model runs once and its outcome serves the pins and both comparisons.
    const outcome want = modelled(body);
    check_pins(what_ran, want, pins);
    // EXPECT and not ASSERT, so that the reference still runs when the library differs; seeing
    // which of the two is off tells where to look.
    for (const routines* f : {&library, &reference}) EXPECT_TRUE(same_outcome(in_child(body, *f), want)) << f->name;
}

// ---- values ---------------------------------------------------------------------

constexpr double t53 = 0x1p53;
// Doubles from 2^62 up to 2^63 lie 1024 apart, so this is the neighbour of 2^63, and adding the
// double 1024 gives 2^63 exactly. From 2^63 up to 2^64 they lie 2048 apart, which gives the next
// constant in the same way.
constexpr double below63 = 0x1p63 - 1024;  // the last double below 2^63
constexpr double below64 = 0x1p64 - 2048;
constexpr double q1 = 10007, q2 = 10009, q3 = 10037;  // primes beyond the table
constexpr double p12 = q1 * 100000007.0, p34 = q2 * 100000037.0;
// 2^53 + 1 = 3 * 107 * 28059810762433: its products round to 2^53 in doubles.
constexpr double third = 3002399751580331;  // (2^53 + 1) / 3
// 3/107 times third/5 has the numerator 2^53 + 1, which 107 divides, giving a107/5. In doubles
// that numerator becomes 2^53, which 107 does not divide, so the pinned a107/5 comes out only if
// the product is formed exactly.
constexpr double a107 = 84179432287299;     // (2^53 + 1) / 107
// It is odd and just above 2^52 (4503599627370496), so it needs all 53 bits of a double. Times
// 2^15 it passes 2^64 and is still exact, since only the exponent grows.
constexpr double q1m = 4503599627389009;    // q1 times 450044931287: 53 significant bits

// g (2^77, no prime of the table) and d: 2^77 g - (2^53 - d) 2^24 g is d 2^24 g,
// and as limbs the subtraction borrows from the lowest through an equal one.
constexpr double borrow_g = 5042087977892429, borrow_d = 4022621122951851;
// g and d: 2^27 g + (d 2^24 - 2^27) g is d 2^24 g, and the sum carries from
// the lowest limb through one that the other two sum to all ones.
constexpr double carry_g = 5646659015784047, carry_d = 3591931006805345;

// an/q + bn/q, q prime beyond the table: the sum (an + bn) q over q^2 is
// not held until q^2 goes, and dividing it by q borrows past a product's
// third limb.
constexpr double quotient_q = 6639568776308837, quotient_an = 0x1.5b49beca4e6dbp+145,
                 quotient_bn = 0x1.404f0cf26c096p+91;
// The values the exactness rows meet: primes beyond the table, products of
// two primes above 2^53, 2^52 + 1 (odd, no multiple of 3), 3^20.
constexpr double d3 = q1 * q2 * q3;
// pa times pb is about 1.00000044 * 10^16, past 2^53 (about 9.007 * 10^15), and odd, so no double
// holds it. 2 pa / pb times pb / 3 pa therefore has members that can't be stored as built,
// although its normal form is just 2/3.
constexpr double pa = 100000007, pb = 100000037;
// m52/3 + m52/6 has the cross sum 9 m52 over 18. That numerator is odd and past 2^53, so it is not
// held, but taking out 9 leaves m52/2, which is. Likewise 3^20 squared is odd and past 2^53, while
// 1/3^20 + 1/3^20 is held as 2/3^20.
constexpr double m52 = 4503599627370497, p3 = 3486784401;
// These are 2^12, 2^28 and 2^38. q1 2^38 / 2^12 times 2^38 / (3 q1 2^28) is q1 2^76 over 3 q1
// 2^40; with 2^40 taken out it is q1 2^36 over 3 q1, and the common q1 is left in.
constexpr double t12 = 4096, t28 = 268435456, t38 = 274877906944.0;

// Zeros over denominators of either sign, small, at 2^53 and past it: below
// a pivot of 3/1, those of the first kind keep their denominator times 3 (a
// double holds it), those of the second do not (small, not held once scaled,
// or not a small member).
const std::vector<fraction> held_when_scaled = {{0, t53}, {-0.0, t53}, {0, -t53}, {-0.0, -t53}, {-0.0, 3 * 0x1p60}};
// For 2^53 - 1, three times the denominator is 3 * 2^53 - 3, odd and past 2^53, so no double holds
// it, whereas 3 * 2^53 is held. The two lists are kept apart because the tests below the pivot use
// them separately.
const std::vector<fraction> others = {{0, -3}, {-0.0, 5}, {0, t53 - 1}, {-0.0, 1 - t53}, {0, -0x1p64}};

// The joined list is built on the first call and handed out by reference, so the nested loops over
// it copy nothing. It has ten entries, five of each kind.
const std::vector<fraction>& zeros() {
    static const std::vector<fraction> z = [] {
        std::vector<fraction> all = held_when_scaled;
        all.insert(all.end(), others.begin(), others.end());
        return all;
    }();
    return z;
}

// ---- fractions and single entries ---------------------------------------------

struct pair_row {
    // One row feeds seven cases. Its pins may name any of them or none; a case without a pin is
    // still compared with the model.
    const char* name;
    fraction a, b;
    std::vector<pin> pins{};
};

// Every fraction routine on a and b: reducef of each, addf, addm, subm in both
// orders and smulm of a by b.
void check_pair(const pair_row& row) {
    // The case bodies below capture with [=], so they hold these two fractions by value.
    const fraction a = row.a, b = row.b;
    const std::string name = std::string(row.name) + ": " + show(a) + " and " + show(b);
    // One entry of addm, subm or smulm (x by the scalar y), labelled as run.
    const auto entry = [](const char* label, char op, fraction x, fraction y) {
        // The inner lambda copies the label, the operator and both fractions. It must not refer to
        // them, as they are parameters of a call that is over by the time check runs the body.
        return [=](const routines& f) {
            const owned mx{{x}}, my{{y}};
            owned out(1, 1);
            // Exactly one of the three branches runs, as the operator is one of these characters.
            // The operands are matrices of one entry, so the matrix routines meet the same pair of
            // values as addf.
            if (op == '+') f.addm(mx.get(), my.get(), out.get());
            if (op == '-') f.subm(mx.get(), my.get(), out.get());
            // The scalar comes from y and the matrix from x, so this multiplies a by b with b
            // split into its two members. A value in b thus meets the scalar's side of smulm and a
            // value in a the matrix's side.
            if (op == '*') f.smulm(y.numerator, y.denominator, mx.get(), out.get());
            return lines(label, out);
        };
    };
    // Each label stands twice in its line: once as the case's label, which selects the pins, and
    // once inside the body, as the name printed before the entry. The two must be the same text,
    // or a pin would be chosen and then not found.
    const std::pair<const char*, call> cases[] = {
        {"reducef(a)", [=](const routines& f) { return lines("reducef(a)", f.reducef(a.numerator, a.denominator)); }},
        {"reducef(b)", [=](const routines& f) { return lines("reducef(b)", f.reducef(b.numerator, b.denominator)); }},
        {"addf", [=](const routines& f) { return lines("addf", f.addf(a, b)); }},
        {"addm", entry("addm", '+', a, b)},
        {"subm", entry("subm", '-', a, b)},
        {"subm(b, a)", entry("subm(b, a)", '-', b, a)},
        {"smulm", entry("smulm", '*', a, b)},
    };
    for (const auto& [label, body] : cases) check(name + ", " + label, body, row.pins, label);
}

// The rows walk across a threshold in small steps. Around 2^53, (2^53 - 1) + 1 is held; (2^53 - 1)
// + 2 is 2^53 + 1, odd and not held, so it fails; 2^53 + 2 is held again. Elsewhere the pin shows
// a common factor that stays: 3 q1 q2 / 5 q1 q2 is kept by reducef because its members are held
// and no prime of the table divides both.
const std::vector<pair_row>& pair_rows() {
    static const std::vector<pair_row> rows = {
        // 2^53: every whole number below it is held, past it only some.
        {"sum below 2^53", {t53 - 2, 1}, {1, 1}, {{"addm", {{t53 - 1, 1}}}}},
        {"sum at 2^53", {t53 - 1, 1}, {1, 1}, {{"addm", {{t53, 1}}}}},
        {"sum at 2^53 + 1, not held", {t53 - 1, 1}, {2, 1}, {{"addm", fails}, {"addf", fails}}},
        {"sum at 2^53 + 2, held", {t53, 1}, {2, 1}, {{"addm", {{t53 + 2, 1}}}}},
        {"difference at 2^53 + 1, not held", {t53 + 2, 1}, {1, 1}, {{"subm", fails}}},
        {"product at 2^53", {0x1p26, 3}, {0x1p27, 5}, {{"smulm", {{t53, 15}}}}},
        {"product past 2^53, not held", {0x1p26 + 1, 1}, {0x1p27 - 1, 1}, {{"smulm", fails}}},
        {"numerator product rounding to 2^53 in doubles", {3, 107}, {third, 5}, {{"smulm", {{a107, 5}}}}},
        {"denominator product rounding to 2^53 in doubles", {5, third}, {107, 3}, {{"smulm", {{5, a107}}}}},
        // 2^63: the end of 64-bit members.
        {"members below 2^63 summing to 2^63", {below63, 1}, {1024, 1}, {{"addm", {{0x1p63, 1}}}}},
        {"sum at -2^63", {-0x1p62, 1}, {-0x1p62, 1}, {{"addm", {{-0x1p63, 1}}}, {"addf", {{-0x1p63, 1}}}}},
        {"cross terms of -2^63 over -1", {0x1p62, 1}, {-0x1p62, -1}, {{"addm", {{0x1p63, 1}}}}},
        {"sum at 2^63 over 3", {0x1p62, 3}, {0x1p62, 3}, {{"addm", {{0x1p63, 3}}}}},
        {"member of 2^63", {0x1p63, 3}, {0x1p10, 3}, {{"addm", {{third * 0x1p10, 1}}}}},
        {"members of -2^63", {-0x1p63, 1}, {1, -0x1p63}, {{"smulm", {{1, 1}}}, {"reducef(b)", {{-1, 0x1p63}}}}},
        {"denominators of 2^63", {1, 0x1p63}, {1, 0x1p63}, {{"addm", {{1, 0x1p62}}}}},
        // 2^64: the end of reducef's fast path; common factors of 2^64 and more.
        {"members at and below 2^64", {0x1p64, 96}, {below64, 96}, {{"reducef(a)", {{0x1p59, 3}}}}},
        {"sum at 2^64", {0x1p63, 1}, {0x1p63, 1}, {{"addm", {{0x1p64, 1}}}}},
        {"common factor 2^64 9973: the last 9973 goes", {3 * 9973 * 0x1p40, 5 * 0x1p30}, {0x1p24, 9973 * 0x1p34},
         {{"smulm", {{3, 5}}}}},
        {"common factor 2^64 101^2", {3 * 10201 * 0x1p40, 5 * 0x1p30}, {0x1p24, 10201 * 0x1p34}, {{"smulm", {{3, 5}}}}},
        {"common factor 2^64 9973 q: q stays", {3 * 9973 * 0x1p40, 5 * 0x1p30}, {q1 * 0x1p24, 9973 * q1 * 0x1p34},
         {{"smulm", {{3 * q1, 5 * q1}}}}},
        {"common factor 9973^5", {3 * 9973.0 * 9973, 5 * 9973.0 * 9973}, {9973.0 * 9973 * 9973, 9973.0 * 9973 * 9973},
         {{"smulm", {{3, 5}}}}},
        {"squares of table primes", {3 * 10201, 5 * 10201}, {3 * 9973.0 * 9973, 5 * 9973.0 * 9973},
         {{"reducef(a)", {{3, 5}}}, {"reducef(b)", {{3, 5}}}}},
        {"primes beyond the table, held: kept", {3 * q1 * q2, 5 * q1 * q2}, {q3, q3},
         {{"smulm", {{3 * q1 * q2 * q3, 5 * q1 * q2 * q3}}}, {"reducef(a)", {{3 * q1 * q2, 5 * q1 * q2}}}}},
        {"primes beyond the table, not held: the rest goes", {1, q1 * q2 * q3}, {2, q1 * q2 * q3},
         {{"addm", {{3, q1 * q2 * q3}}}}},
        {"common factor beyond the table wider than 64 bits", {3 * p12, 11 * p12}, {5 * p34, 7 * p34},
         {{"smulm", {{15, 77}}}}},
        {"53 significant bits past 2^64 over q: q stays", {q1m, 1}, {0x1p15, 3 * q1},
         {{"smulm", {{q1m * 0x1p15, 3 * q1}}}}},
        // 2^106 and 2^128: products and sums of two products.
        {"product of 2^106, not held", {t53 - 1, t53 - 1}, {t53 - 1, 3}, {{"smulm", {{t53 - 1, 3}}}}},
        {"product at 2^106, held", {t53, 3}, {t53, 5}, {{"smulm", {{0x1p106, 15}}}}},
        {"carries between the limbs of a product", {(t53 - 1) * 0x1p40, t53 - 1}, {(t53 - 1) * 0x1p40, t53 - 1},
         {{"smulm", {{0x1p80, 1}}}}},
        {"products across 2^64", {0x1p32 + 1, 0x1p32 - 1}, {0x1p32 - 1, 0x1p32 + 1}, {{"smulm", {{1, 1}}}}},
        {"product at 2^127", {0x1p64, 1}, {0x1p63, 3}, {{"smulm", {{0x1p127, 3}}}}},
        {"a denominator product of -2^127", {1, 0x1p64}, {1, -0x1p63}, {{"smulm", {{-1, 0x1p127}}}}},
        {"products just below 2^128", {below64, t53 - 1}, {below64, t53 - 1},
         {{"smulm", {{0x1p22, 1}}}, {"addm", {{0x1p12, 1}}}}},
        {"sum at 2^128", {0x1p127, 1}, {0x1p127, 1}, {{"addm", {{0x1p128, 1}}}}},
        {"sum near 2^127 in 128 bits", {below63, below63}, {below63, below63}, {{"addm", {{2, 1}}}}},
        {"difference near 2^127 in 128 bits", {below63, below63}, {-below63, below63}, {{"subm", {{2, 1}}}}},
        {"carry into 2^128", {0x1p128 - 0x1p75, 1}, {0x1p75, 1}, {{"addm", {{0x1p128, 1}}}}},
        {"borrow through an equal limb", {borrow_g * 0x1p77, borrow_g}, {(t53 - borrow_d) * 0x1p24, 1},
         {{"subm", {{borrow_d * 0x1p24, 1}}}}},
        {"borrow through an equal limb, in a sum", {borrow_g * 0x1p77, borrow_g}, {-(t53 - borrow_d) * 0x1p24, 1},
         {{"addm", {{borrow_d * 0x1p24, 1}}}, {"addf", {{borrow_d * 0x1p24, 1}}}}},
        {"carry through a full limb", {carry_g * 0x1p27, carry_g}, {carry_d * 0x1p24 - 0x1p27, 1},
         {{"addm", {{carry_d * 0x1p24, 1}}}, {"addf", {{carry_d * 0x1p24, 1}}}}},
        {"a quotient borrowing past the third limb", {quotient_an, quotient_q}, {quotient_bn, quotient_q},
         {{"addm", {{9112958523092105433337298944.0, 1}}}, {"addf", {{9112958523092105433337298944.0, 1}}}}},
        // Products and sums past 2^53 whose normal form is held: stored exactly.
        {"sums over three primes beyond the table", {1, d3}, {2, d3},
         {{"addf", {{3, d3}}}, {"addm", {{3, d3}}}, {"subm(b, a)", {{1, d3}}}}},
        {"a difference over three primes beyond the table", {5, d3}, {2, d3}, {{"subm", {{3, d3}}}}},
        {"halves and sixths of 2^52 + 1", {m52, 3}, {m52, 6}, {{"addf", {{m52, 2}}}, {"addm", {{m52, 2}}}}},
        {"sums over 3^20", {1, p3}, {1, p3}, {{"addf", {{2, p3}}}, {"addm", {{2, p3}}}}},
        {"a scalar of two primes past 2^53", {2 * pa, pb}, {pb, 3 * pa}, {{"smulm", {{2, 3}}}}},
        {"a factor beyond the table stays where the table's suffice", {q1 * t38, t12}, {t38, 3 * q1 * t28},
         {{"smulm", {{q1 * 0x1p36, 3 * q1}}}}},
        // 2^1024: the end of the doubles.
        {"sum at 2^1024", {0x1p1023, 1}, {0x1p1023, 1}, {{"addm", fails}, {"subm", {{0, 1}}}}},
        {"product at 2^1024 over 2", {0x1p1023, 1}, {2, 2}, {{"smulm", {{0x1p1023, 1}}}}},
        {"sums of DBL_MAX", {DBL_MAX, 2}, {DBL_MAX, 2}, {{"addm", {{DBL_MAX, 1}}}}},
        {"DBL_MAX less 2^970, not held", {DBL_MAX, 1}, {0x1p970, 1}, {{"subm", fails}}},
        {"DBL_MAX less 2^971", {DBL_MAX, 1}, {0x1p971, 1}, {{"subm", {{DBL_MAX - 0x1p971, 1}}}}},
        // Zero, negative and negative-zero denominators.
        {"zero denominators", {5, 0}, {3, 0}, {{"smulm", {{15, 0}}}, {"addm", {{1, 1}}}, {"reducef(a)", {{5, 0}}}}},
        {"a zero denominator", {1, 0}, {1, 2}, {{"addm", {{2, 0}}}, {"subm(b, a)", {{-2, 0}}}}},
        {"a zero denominator, numerator not held", {t53 - 1, 0}, {1, t53 - 1}, {{"addm", fails}}},
        {"a negative-zero denominator", {1, -0.0}, {2, 1}, {{"addm", {{1, -0.0}}}, {"reducef(a)", {{1, -0.0}}}}},
        {"zero over negative zero", {0, -0.0}, {-0.0, -0.0}, {{"reducef(a)", {{1, 1}}}}},
        {"negative denominators", {1, -3}, {-5, -10}, {{"addm", {{1, 6}}}, {"reducef(b)", {{1, 2}}}}},
        {"opposites over 2^53, a negative denominator", {1, -t53}, {1, t53}, {{"addm", {{-0.0, 1}}}}},
        {"opposites over primes beyond the table", {q1, 2 * q1}, {-1, 2}, {{"addf", {{0, 1}}}, {"addm", {{0, 1}}}}},
        // Unit factors times -q/q.
        {"-1/1 times -q/q", {-q1, q1}, {-1, 1}, {{"smulm", {{1, 1}}}}},
        {"1/1 times -q/q", {-q1, q1}, {1, 1}, {{"smulm", {{-q1, q1}}}}},
        // Members where a narrower division would do.
        {"members around 2^32", {0x1p32 + 2, 4}, {0, 1}, {{"addm", {{0x1p31 + 1, 2}}}}},
        {"common factor 128", {384, 640}, {128, 384}, {{"reducef(a)", {{3, 5}}}, {"reducef(b)", {{1, 3}}}}},
        // Members that are not whole or not finite: the plain double steps.
        {"not whole", {2.5, 7}, {1, 3}, {{"addf", {{14.5, 21}}}, {"subm", {{0.5, 21}}}, {"subm(b, a)", {{-0.5, 21}}}}},
        {"not whole, and reduced first", {7.5, 15}, {2, 6}, {{"addf", {{37.5, 45}}}}},
        {"a scalar not whole", {3, 4}, {0.5, 1}, {{"smulm", {{1.5, 4}}}}},
        {"not a number", {std::nan(""), 1}, {1, 1}},
        {"infinite", {INFINITY, 1}, {1, 2}},
        {"infinite denominators", {1, INFINITY}, {-1, INFINITY}},
    };
    return rows;
}

TEST(Boundary, FractionRoutinesAtEachThreshold) {
    // Each row takes fourteen child runs, seven cases for each of the two implementations, so a
    // new row is not free.
    for (const pair_row& row : pair_rows()) check_pair(row);
}

// Every zero with every other, and beside nonzero entries in either position.
TEST(Boundary, FractionRoutinesOnUnreducedZeros) {
    // One plain reduced fraction and one whose denominator sits at 2^53, so a zero is combined
    // with a small partner and with one at the threshold.
    const fraction nonzero[] = {{2, 3}, {-7, t53}};
    for (const fraction& z : zeros()) {
        // This includes each zero with itself, and each unequal pair in both orders.
        for (const fraction& y : zeros()) check_pair({"zeros", z, y, {}});
        for (const fraction& y : nonzero) {
            // Both orders are needed: addf and addm take their operands in one order only in
            // check_pair, and smulm treats its two operands differently. Only subm is turned round
            // there.
            check_pair({"a zero first", z, y, {}});
            check_pair({"a zero second", y, z, {}});
        }
    }
}

// ---- the product ------------------------------------------------------------------

struct matrix_row {
    const char* name;
    // The columns of a must equal the rows of b. A row named for a term has one factor on each
    // side, while one named for a sum has two or more terms to add up.
    owned a, b;
    std::vector<pin> pins{};
};

// A matrix of order 2 reads "[a b; c d]". The closing bracket is written with the last entry, so
// the matrix needs at least one entry.
std::string shown(const owned& m) {
    std::string s = "[";
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            s += show(m.at(r, c)) + (c + 1 < m.cols() ? " " : r + 1 < m.rows() ? "; " : "]");
    return s;
}

// The result takes its rows from a and its columns from b. The body refers to the row and doesn't
// copy it, which holds because check has finished with the body when it returns.
void check_product(const matrix_row& row) {
    check(std::string(row.name) + ": " + shown(row.a) + " " + shown(row.b),
          [&](const routines& f) {
              owned c(row.a.rows(), row.b.cols());
              f.mulm(row.a.get(), row.b.get(), c.get());
              return lines("product", c);
          },
          row.pins, "product");
}

// A row of two entries times this column is the sum of the two, and times the next column it is
// the first less the second. The values under test can then stand in the left operand as they are.
const owned ones{{{1, 1}}, {{1, 1}}};
const owned one_minus_one{{{1, 1}}, {{-1, 1}}};

TEST(Boundary, ProductAtEachThreshold) {
    // Two rows differ only in a denominator: (2^53 - 1)/5 + 2/5 has the numerator 2^53 + 1, which
    // 5 does not divide, so it fails, while over 3 the same numerator divides and gives third/1. A
    // common prime beyond the table stays when the members are held: 1/q1 + 1/q1 is pinned as 2 q1
    // / q1^2, not 2/q1. Where it can't stay, it goes: 1 + 3/(3 p12) must give (p12 + 1)/p12.
    const matrix_row rows[] = {
        {"a term at 2^53", owned{{{0x1p26, 1}}}, owned{{{0x1p27, 1}}}, {{"product", {{t53, 1}}}}},
        {"a term past 2^53, not held", owned{{{0x1p26 + 1, 1}}}, owned{{{0x1p27 - 1, 1}}}, {{"product", fails}}},
        {"a term rounding to 2^53 in doubles", owned{{{3, 107}}}, owned{{{third, 5}}}, {{"product", {{a107, 5}}}}},
        {"a whole sum at 2^53 + 1", owned{{{t53 - 1, 1}, {2, 1}}}, ones, {{"product", fails}}},
        {"a whole sum of held terms past 2^53", owned{{{t53, 1}, {t53, 1}, {2, 1}}},
         owned{{{1, 1}}, {{1, 1}}, {{-1, 1}}}, {{"product", {{2 * t53 - 2, 1}}}}},
        {"a sum over 5 at 2^53 + 1", owned{{{1, 5}, {1, 5}}}, owned{{{t53 - 1, 1}}, {{2, 1}}}, {{"product", fails}}},
        {"a sum over 3 at 2^53 + 1", owned{{{1, 3}, {1, 3}}}, owned{{{t53 - 1, 1}}, {{2, 1}}},
         {{"product", {{third, 1}}}}},
        {"a term of 2^63 over 3", owned{{{0x1p32, 3}}}, owned{{{0x1p31, 1}}}, {{"product", {{0x1p63, 3}}}}},
        {"a term of -2^63 over 3", owned{{{-0x1p32, 3}}}, owned{{{0x1p31, 1}}}, {{"product", {{-0x1p63, 3}}}}},
        {"a whole sum at 2^63", owned{{{0x1p62, 1}, {0x1p62, 1}}}, ones, {{"product", {{0x1p63, 1}}}}},
        {"a whole sum at -2^63", owned{{{-0x1p62, 1}, {-0x1p62, 1}}}, ones, {{"product", {{-0x1p63, 1}}}}},
        {"a sum at 2^63 over 3", owned{{{1, 3}, {1, 3}}}, owned{{{0x1p62, 1}}, {{0x1p62, 1}}},
         {{"product", {{0x1p63, 3}}}}},
        {"the last double below 2^63 in a sum", owned{{{below63, 1}, {1024, 1}}}, ones, {{"product", {{0x1p63, 1}}}}},
        {"members of 2^63 and -2^63", owned{{{-0x1p63, 1}, {0, 1}}, {{0, 1}, {0x1p63, 3}}},
         owned{{{1, 3}, {1, 1}}, {{5, 1}, {-1, 1}}}, {{"product", {{-0x1p63, 3}}}}},
        {"a right operand of 2^63", owned{{{1, 1}, {1, 3}}}, owned{{{0x1p63, 1}}, {{-0x1p63, 1}}},
         {{"product", {{0x1p64, 3}}}}},
        {"a sum at 2^128", owned{{{0x1p64, 1}, {0x1p64, 1}}}, owned{{{0x1p63, 1}}, {{0x1p63, 1}}},
         {{"product", {{0x1p128, 1}}}}},
        {"borrow through an equal limb", owned{{{borrow_g * 0x1p77, borrow_g}, {(t53 - borrow_d) * 0x1p24, 1}}},
         one_minus_one, {{"product", {{borrow_d * 0x1p24, 1}}}}},
        {"carry through a full limb", owned{{{carry_g * 0x1p27, carry_g}, {carry_d * 0x1p24 - 0x1p27, 1}}}, ones,
         {{"product", {{carry_d * 0x1p24, 1}}}}},
        {"a sum at 2^1024", owned{{{0x1p1023, 1}, {0x1p1023, 1}}}, ones, {{"product", fails}}},
        {"a sum at DBL_MAX", owned{{{DBL_MAX, 2}, {DBL_MAX, 2}}}, ones, {{"product", {{DBL_MAX, 1}}}}},
        {"a zero over a zero denominator counts as 1/1", owned{{{0, 0}, {1, 1}}}, owned{{{5, 1}}, {{2, 1}}},
         {{"product", {{3, 1}}}}},
        {"zero denominators", owned{{{1, 0}, {2, 3}}}, owned{{{1, 1}}, {{0, 0}}}},
        {"unit factors times -q/q", owned{{{1, 1}, {-1, 1}}}, owned{{{-q1, q1}}, {{-q2, q2}}},
         {{"product", {{0, 1}}}}},
        {"-1/1 times -q/q", owned{{{-1, 1}}}, owned{{{-q1, q1}}}, {{"product", {{1, 1}}}}},
        {"-q/q times -1/1", owned{{{-q1, q1}}}, owned{{{-1, 1}}}, {{"product", {{1, 1}}}}},
        {"-q/q times 1/1", owned{{{-q1, q1}, {1, 1}}}, owned{{{1, 1}}, {{0, 1}}}, {{"product", {{-q1, q1}}}}},
        {"53 significant bits past 2^64 over q: q stays", owned{{{q1m, 1}}}, owned{{{0x1p15, 3 * q1}}},
         {{"product", {{q1m * 0x1p15, 3 * q1}}}}},
        {"a sum over a common prime beyond the table", owned{{{1, q1}, {1, q1}}}, ones,
         {{"product", {{2 * q1, q1 * q1}}}}},
        {"common factors beyond the table met again", owned{{{1, p12}, {1, 3 * p12}}, {{1, 5 * p12}, {1, 7 * p12}}},
         owned{{{p12, 1}, {2, 1}}, {{3, 1}, {p12, 1}}}, {{"product", {{p12 + 1, p12}}}}},
        {"a term of -2^63 over -3", owned{{{0x1p62, 1}}}, owned{{{-2, -3}}}, {{"product", {{0x1p63, 3}}}}},
        {"a term of two primes past 2^53", owned{{{2 * pa, pb}}}, owned{{{pb, 3 * pa}}}, {{"product", {{2, 3}}}}},
        {"a sum over three primes beyond the table", owned{{{1, d3}, {1, d3}}}, owned{{{1, 1}}, {{2, 1}}},
         {{"product", {{3, d3}}}}},
        {"a factor beyond the table stays where the table's suffice", owned{{{q1 * t38, t12}}},
         owned{{{t38, 3 * q1 * t28}}}, {{"product", {{q1 * 0x1p36, 3 * q1}}}}},
        {"not whole", owned{{{1.5, 2}, {2, 3}}}, owned{{{1, 1}}, {{3, 1}}}, {{"product", {{5.5, 2}}}}},
    };
    for (const matrix_row& row : rows) check_product(row);
}

// Each zero in each position of either operand.
TEST(Boundary, ProductWithAZeroInEachPosition) {
    // No entry is zero, so each product below has just the one zero that is put in.
    const owned a{{{1, 3}, {-2, 5}}, {{7, 1}, {1, 2}}}, b{{{3, 1}, {1, 7}}, {{-1, 2}, {5, 3}}};
    for (const fraction& z : zeros())
        for (int at = 0; at < 4; ++at) {
            // Both operands are copied afresh for each place, so a zero set on one turn is gone on
            // the next. The index counts places row by row: 2 is row 1, column 0.
            owned x = a, y = b;
            x.set(at / 2, at % 2, z);
            check_product({"a zero in the left operand", x, b, {}});
            // x still has its zero here, but the product takes a and y, so again only one operand
            // holds one.
            y.set(at / 2, at % 2, z);
            check_product({"a zero in the right operand", a, y, {}});
        }
}

// ---- the passes and the inverse ------------------------------------------------------

struct pass_row {
    const char* name;
    // The square matrix the pass starts from, which becomes its target. The work matrices have the
    // same order.
    owned x;
    std::vector<pin> pins{};
};

// down picks the forward pass, otherwise the backward one runs. No label is handed to check, so
// each pin is looked up by matrix name in the text of all six matrices.
void check_pass(const pass_row& row, bool down) {
    check(std::string(down ? "elimdown, " : "elimup, ") + row.name + ": " + shown(row.x),
          [&row, down](const routines& f) {
              const int n = row.x.rows();
              // The target is a copy because the pass overwrites it, and the body runs three times
              // on the same row. The first run, the model's, is in this process, so a changed row
              // would be what both children then started from.
              owned t(n, n), e(n, n), p(n, n), s(n, n), v(n, n), x = row.x;
              (down ? f.elimdown : f.elimup)(t.get(), e.get(), p.get(), s.get(), v.get(), x.get());
              // The work matrices are printed too, so an implementation that reaches the right
              // target by leaving something else in them still fails.
              return lines("transform", t) + lines("elementary", e) + lines("previous", p) + lines("scratch", s) +
                     lines("saved", v) + lines("target", x);
          },
          row.pins);
}

TEST(Boundary, ForwardPassAtEachThreshold) {
    // The pins show how the elementary matrix is built: a pivot of 6/4 over 1/1 gives its
    // reciprocal 4/6 on the diagonal and -4/6 below, both unreduced because they are held as
    // built. Below a pivot 1/2^33, the entry -2^30 gives 2^63. In the rows on a step's sum, a
    // pivot of 1 with -1 below adds the first row to the second, so 2^62 + 2^62 reaches 2^63 at
    // place (1, 1).
    const pass_row rows[] = {
        {"an unreduced pivot: entries kept as built", owned{{{6, 4}, {0, 1}}, {{1, 1}, {1, 1}}},
         {{"elementary", {{4, 6}}, 0, 0}, {"elementary", {{-4, 6}}, 1, 0}}},
        {"pivot at 2^53 - 1", owned{{{t53 - 1, 1}, {1, 1}}, {{1, 1}, {1, 1}}},
         {{"transform", {{1, t53 - 1}}, 0, 0}}},
        {"pivot at 2^53", owned{{{t53, 1}, {1, 1}}, {{1, 1}, {1, 1}}}, {{"elementary", {{-1, t53}}, 1, 0}}},
        {"pivot at 2^53 + 2", owned{{{t53 + 2, 1}, {0, 1}}, {{1, 1}, {1, 1}}}},
        {"pivot below 2^63", owned{{{below63, 1}, {0, 1}}, {{1, 1}, {1, 1}}}},
        {"pivot at -2^63", owned{{{-0x1p63, 1}, {0, 1}}, {{1, 1}, {1, 1}}}, {{"elementary", {{-1, 0x1p63}}, 0, 0}}},
        {"pivot at 2^64", owned{{{0x1p64, 3}, {0, 1}}, {{1, 1}, {1, 1}}}},
        {"a scaled numerator rounding to 2^53 in doubles", owned{{{107, third}, {0, 1}}, {{3, 1}, {1, 1}}},
         {{"elementary", {{-a107, 1}}, 1, 0}, {"elementary", {{third, 107}}, 0, 0}}},
        {"a scaled denominator rounding to 2^53 in doubles", owned{{{third, 107}, {0, 1}}, {{-1, 3}, {1, 1}}},
         {{"elementary", {{1, a107}}, 1, 0}}},
        {"an elementary entry of 2^63", owned{{{1, 0x1p33}, {0, 1}}, {{-0x1p30, 1}, {1, 1}}},
         {{"elementary", {{0x1p63, 1}}, 1, 0}}},
        {"an elementary entry of 2^63 that the transform halves",
         owned{{{1, 0x1p33}, {0, 1}, {0, 1}}, {{-0x1p30, 1}, {2, 1}, {0, 1}}, {{0, 1}, {0, 1}, {1, 1}}},
         {{"elementary", {{0x1p63, 1}}, 1, 0}, {"transform", {{0x1p62, 1}}, 1, 0}, {"target", {{0, 1}}, 1, 0}}},
        {"an elementary denominator of 2^63", owned{{{0x1p33, 1}, {0, 1}}, {{1, 0x1p30}, {1, 1}}},
         {{"elementary", {{-1, 0x1p63}}, 1, 0}}},
        {"a step's sum at 2^63", owned{{{1, 1}, {0x1p62, 1}}, {{-1, 1}, {0x1p62, 1}}},
         {{"target", {{0x1p63, 1}}, 1, 1}}},
        {"a step's sum at 2^63 over 3", owned{{{1, 1}, {0x1p62, 3}}, {{-1, 1}, {0x1p62, 3}}},
         {{"target", {{0x1p63, 3}}, 1, 1}}},
        {"a step's sum at -2^63", owned{{{1, 1}, {-0x1p62, 1}}, {{-1, 1}, {-0x1p62, 1}}},
         {{"target", {{-0x1p63, 1}}, 1, 1}}},
        {"a member of -2^63 in the target", owned{{{1, 1}, {-0x1p63, 1}}, {{1, 2}, {0x1p10, 1}}},
         {{"target", {{0x1p62 + 0x1p10, 1}}, 1, 1}}},
        {"a member of 2^63 in the target", owned{{{1, 1}, {0x1p63, 1}}, {{-1, 2}, {0x1p10, 1}}},
         {{"target", {{0x1p62 + 0x1p10, 1}}, 1, 1}}},
        {"members past 2^64 in the target", owned{{{1, 1}, {0x1p64, 3}}, {{1, 1}, {0x1p65, 3}}},
         {{"target", {{0x1p64, 3}}, 1, 1}}},
        {"borrow through an equal limb in a step", owned{{{1, 1}, {(t53 - borrow_d) * 0x1p24, 1}},
                                                          {{1, 1}, {borrow_g * 0x1p77, borrow_g}}},
         {{"target", {{borrow_d * 0x1p24, 1}}, 1, 1}}},
        {"pivot -q/q", owned{{{1, 1}, {0, 1}}, {{1, 1}, {-q1, q1}}}, {{"transform", {{-q1, q1}}, 1, 1}}},
        {"unreduced entries beside unit pivots",
         owned{{{1, 1}, {4, 6}, {-q1, q1}}, {{-1, 1}, {2, 4}, {1, 1}}, {{1, 1}, {0, 1}, {1, 1}}},
         {{"target", {{2, 3}}, 0, 1}, {"target", {{0, 1}}, 1, 2}}},
        {"-q/q below a unit pivot",
         owned{{{1, 1}, {0, 1}, {0, 1}}, {{0, 1}, {1, 1}, {-q1, q1}}, {{0, 1}, {1, 1}, {1, 1}}},
         {{"transform", {{1, 2}}, 2, 2}}},
        {"a second pivot 1/2: a factor 2/1 below it",
         owned{{{2, 1}, {1, 1}, {0, 1}}, {{1, 1}, {1, 1}, {3, 2}}, {{0, 1}, {1, 1}, {1, 1}}},
         {{"transform", {{-1, 2}}, 2, 2}}},
        {"entries of 2^20",
         owned{{{0x1p20, 1}, {1, 1}, {0, 1}}, {{1, 1}, {0x1p20, 1}, {1, 1}}, {{0, 1}, {1, 1}, {0x1p20, 1}}}},
        // Pivot 6a/4b and 4a/9b below it: the scaled entry below, -16ab/54ab,
        // passes 2^53 and is stored in normal form; the diagonal fits as built.
        {"pivots past 2^53", owned{{{6 * pa, 4 * pb}, {0, 1}}, {{4 * pa, 9 * pb}, {1, 1}}},
         {{"elementary", {{4 * pb, 6 * pa}}, 0, 0},
          {"elementary", {{-8, 27}}, 1, 0},
          {"transform", {{2 * pb, 3 * pa}}, 0, 0},
          {"transform", {{-8, 27}}, 1, 0}}},
        {"a pivot not whole", owned{{{1.5, 1}, {0, 1}}, {{1, 1}, {1, 1}}}, {{"elementary", {{1, 1.5}}, 0, 0}}},
        {"a zero pivot over 2^53", owned{{{0, t53}, {1, 1}}, {{1, 1}, {1, 1}}}, {{"target", fails}}},
        {"a negative-zero pivot", owned{{{-0.0, -t53}, {1, 1}}, {{1, 1}, {1, 1}}}, {{"target", fails}}},
    };
    for (const pass_row& row : rows) check_pass(row, true);
}

// z below the pivot 3/1, at orders 2 and 3.
void check_below_pivot(fraction z) {
    // The zero is the entry the first step has to clear, so it is what gets scaled by the pivot's
    // reciprocal.
    check_pass({"a zero below the pivot", owned{{{3, 1}, {2, 1}}, {z, {1, 1}}}, {}}, true);
    // Here the zero is in the third row, with a nonzero entry between it and the pivot, so the
    // same step clears an ordinary entry and the zero, and a further step follows.
    check_pass({"a zero below the pivot, order 3",
                owned{{{3, 1}, {2, 1}, {0, 1}}, {{1, 1}, {1, 1}, {1, 1}}, {z, {1, 2}, {1, 1}}}, {}},
               true);
}

// Each zero above the pivot and on the second pivot's place, and those of
// the second kind below the pivot too.
TEST(Boundary, ForwardPassWithAZeroInEachPosition) {
    for (const fraction& z : zeros()) {
        // The second pivot stays 1 whatever the zero's denominator is, since the step adds a
        // multiple of zero to it.
        check_pass({"a zero above the pivot", owned{{{3, 1}, z}, {{5, 7}, {1, 1}}}, {}}, true);
        // The step turns this zero into 0 - (5/7)(1/3)(2) = -10/21, so the second pivot is not
        // zero when its turn comes and the pass runs to its end.
        check_pass({"a zero on the second pivot's place", owned{{{3, 1}, {2, 1}}, {{5, 7}, z}}, {}}, true);
    }
    // The other five zeros are put below the pivot in the next test, beside the pins for the
    // denominator they keep.
    for (const fraction& z : others) check_below_pivot(z);
}

// A zero below the pivot keeps its denominator, scaled by the pivot's
// numerator, where a double holds that product: 0/2^53 below the pivot 3/1
// becomes -0/(3 2^53), not -0/1.
TEST(Boundary, ForwardPassKeepsTheDenominatorOfAZeroBelowThePivot) {
    check_pass({"0/2^53 below 3/1", owned{{{3, 1}, {0, 1}}, {{0, t53}, {1, 1}}},
                {{"elementary", {{-0.0, 27021597764222976.0}}, 1, 0}}},
               true);
    // The sign of the denominator is kept as well: the entry is -0 over -3 * 2^53, with the minus
    // neither moved to the numerator nor dropped. The text tells this from 0 over 3 * 2^53, though
    // both are zero in value.
    check_pass({"0/-2^53 below 3/1", owned{{{3, 1}, {0, 1}}, {{0, -t53}, {1, 1}}},
                {{"elementary", {{-0.0, -27021597764222976.0}}, 1, 0}}},
               true);
    // These rows have no pins and rest on the model alone; they add the remaining signs, the
    // larger denominator 9 * 2^60 and the order 3.
    for (const fraction& z : held_when_scaled) check_below_pivot(z);
}

TEST(Boundary, BackwardPassAtEachThreshold) {
    // The inverse of [1 a b; 0 1 c; 0 0 1] has a c - b in its corner.
    const auto upper = [](fraction a, fraction b, fraction c) {
        // The arguments go above the diagonal in the order (0, 1), (0, 2), (1, 2), so the corner
        // value is the middle argument.
        return owned{{{1, 1}, a, b}, {{0, 1}, {1, 1}, c}, {{0, 1}, {0, 1}, {1, 1}}};
    };
    // The corner rows reach a threshold by a product and a subtraction: with a = 2^26 and c =
    // 2^27, b = 1 gives 2^53 - 1, b = -1 gives 2^53 + 1, which is not held and fails, and b = -2
    // gives 2^53 + 2, held again. In the order 2 rows the transform is the negated entry. For -q/q
    // the elementary matrix keeps q/q as built, while the transform holds 1/1.
    const pass_row rows[] = {
        {"above the diagonal: 2^53 - 1", owned{{{1, 1}, {t53 - 1, 1}}, {{0, 1}, {1, 1}}},
         {{"transform", {{1 - t53, 1}}, 0, 1}}},
        {"above the diagonal: 2^53", owned{{{1, 1}, {t53, 1}}, {{0, 1}, {1, 1}}}},
        {"above the diagonal: 2^53 + 2", owned{{{1, 1}, {t53 + 2, 3}}, {{0, 1}, {1, 1}}}},
        {"above the diagonal: below 2^63", owned{{{1, 1}, {below63, 1}}, {{0, 1}, {1, 1}}}},
        {"above the diagonal: -2^63", owned{{{1, 1}, {-0x1p63, 1}}, {{0, 1}, {1, 1}}},
         {{"transform", {{0x1p63, 1}}, 0, 1}}},
        {"above the diagonal: 2^64", owned{{{1, 1}, {0x1p64, 3}}, {{0, 1}, {1, 1}}}},
        {"above the diagonal: DBL_MAX", owned{{{1, 1}, {DBL_MAX, 1}}, {{0, 1}, {1, 1}}}},
        {"above the diagonal: -q/q", owned{{{1, 1}, {-q1, q1}}, {{0, 1}, {1, 1}}},
         {{"elementary", {{q1, q1}}, 0, 1}, {"transform", {{1, 1}}, 0, 1}}},
        {"a diagonal of unreduced ones", owned{{{2, 2}, {1, 1}}, {{0, 1}, {3, 3}}}},
        {"a corner at 2^53 - 1", upper({0x1p26, 1}, {1, 1}, {0x1p27, 1}), {{"transform", {{t53 - 1, 1}}, 0, 2}}},
        {"a corner at 2^53 + 1", upper({0x1p26, 1}, {-1, 1}, {0x1p27, 1}), {{"transform", fails}}},
        {"a corner at 2^53 + 2", upper({0x1p26, 1}, {-2, 1}, {0x1p27, 1}), {{"transform", {{t53 + 2, 1}}, 0, 2}}},
        {"a corner of 2^63", upper({0x1p32, 1}, {0, 1}, {0x1p31, 1}), {{"transform", {{0x1p63, 1}}, 0, 2}}},
        {"a corner of 2^63 over 3", upper({0x1p32, 3}, {0, 1}, {0x1p31, 1}), {{"transform", {{0x1p63, 3}}, 0, 2}}},
        {"a corner of -2^63", upper({-0x1p32, 1}, {0, 1}, {0x1p31, 1}), {{"transform", {{-0x1p63, 1}}, 0, 2}}},
        {"a corner summing to 2^63", upper({0x1p31, 1}, {-0x1p62, 1}, {0x1p31, 1}),
         {{"transform", {{0x1p63, 1}}, 0, 2}}},
        {"a corner borrowing through an equal limb", upper({1, 1}, {(t53 - borrow_d) * 0x1p24, 1},
                                                           {borrow_g * 0x1p77, borrow_g}),
         {{"transform", {{borrow_d * 0x1p24, 1}}, 0, 2}}},
        {"-q/q above the diagonal", upper({-q1, q1}, {1, 1}, {-1, 1}), {{"transform", {{0, 1}}, 0, 2}}},
    };
    for (const pass_row& row : rows) check_pass(row, false);
    // Each zero above the diagonal and below it (the pass reads the entries
    // below as they are).
    for (const fraction& z : zeros()) {
        // With z as a, the corner is z times -5 less 2/3, so the zero enters a product there. In
        // the next row it is the number subtracted, and in the one after it is the other factor.
        check_pass({"a zero above the diagonal", upper(z, {2, 3}, {-5, 1}), {}}, false);
        check_pass({"a zero in the corner", upper({2, 3}, z, {-5, 1}), {}}, false);
        check_pass({"a zero above the last diagonal entry", upper({2, 3}, {-5, 1}, z), {}}, false);
        // The pass is given a matrix that is upper triangular in value, but whose zero below the
        // diagonal has an unusual sign or denominator. The printed target shows what became of it.
        check_pass({"a zero below the diagonal", owned{{{1, 1}, {2, 3}}, {z, {1, 1}}}, {}}, false);
    }
}

void check_inverse(const pass_row& row) {
    check(std::string("invm, ") + row.name + ": " + shown(row.x),
          [&row](const routines& f) {
              // The work matrices are made anew for each run, so no implementation sees what
              // another has left.
              inverse_work w(row.x.rows());
              // The source has to be loaded before the call, and from the row, which itself stays
              // unchanged for the next run.
              w.load(row.x);
              // Eight of these are places to work in or leave a result, and the list must follow
              // the order of the invm member in routines.
              f.invm(w.source.get(), w.copy.get(), w.result.get(), w.transform.get(), w.elementary.get(),
                     w.previous.get(), w.scratch.get(), w.saved.get(), w.augmented.get(), w.work.get());
              // All ten matrices are compared, the source and its copy among them, so the state in
              // which a caller finds them afterwards is part of what the rows check.
              return lines("source", w.source) + lines("copy", w.copy) + lines("result", w.result) +
                     lines("transform", w.transform) + lines("elementary", w.elementary) +
                     lines("previous", w.previous) + lines("scratch", w.scratch) + lines("saved", w.saved) +
                     lines("augmented", w.augmented) + lines("work", w.work);
          },
          row.pins);
}

// The given value runs down the diagonal, with ones directly below it and zeros elsewhere. The
// lower left entry of the inverse at order 4 is -1/d^4, which for d = 2^20 is -1/2^80, so the
// denominators grow by 2^20 from one diagonal to the next.
owned bidiagonal(int n, double diagonal) {
    owned x(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) x.set(r, c, {r == c ? diagonal : r == c + 1 ? 1.0 : 0.0, 1});
    return x;
}

TEST(Boundary, InverseAtEachThreshold) {
    // The pins can be worked by hand. [2^53 1; 1 1] has the determinant 2^53 - 1, so its last
    // entry is 2^53/(2^53 - 1). [1 2; 3 4] gives -2 in the first place and 3/2 below it. A result
    // may stay unreduced: for [-q1/q1 -1; -1/2 -1] the first entry is -2, and it is pinned as
    // -20014/10007, because the common prime is beyond the table and both members are held.
    const pass_row rows[] = {
        {"pivots past 2^53", owned{{{6 * pa, 4 * pb}, {0, 1}}, {{4 * pa, 9 * pb}, {1, 1}}},
         {{"result", {{2 * pb, 3 * pa}}, 0, 0},
          {"result", {{0, 1}}, 0, 1},
          {"result", {{-8, 27}}, 1, 0},
          {"result", {{1, 1}}, 1, 1}}},
        // Entries 1/2^20k: past 2^63 and 2^64 within one call.
        {"bidiagonal of 2^20", bidiagonal(4, 0x1p20), {{"result", {{-1, 0x1p80}}, 3, 0}}},
        {"a member of -2^63", owned{{{1, 1}, {0, 1}}, {{-0x1p63, 1}, {1, 1}}}, {{"result", {{0x1p63, 1}}, 1, 0}}},
        {"a pivot below 2^63", owned{{{below63, 1}, {0, 1}}, {{1, 1}, {1, 1}}}, {{"result", {{-1, below63}}, 1, 0}}},
        {"a pivot at 2^53", owned{{{t53, 1}, {1, 1}}, {{1, 1}, {1, 1}}}, {{"result", {{t53, t53 - 1}}, 1, 1}}},
        {"-q/q", owned{{{-q1, q1}, {-1, 1}}, {{-1, 2}, {-1, 1}}}, {{"result", {{-20014, q1}}, 0, 0}}},
        // M = [1 -2; 0 1] times [U | L], whose L has 3/2: -2/1 is no unit factor.
        {"a whole backward transform times halves", owned{{{1, 1}, {2, 1}}, {{3, 1}, {4, 1}}},
         {{"result", {{-2, 1}}, 0, 0}, {"result", {{3, 2}}, 1, 0}}},
        {"-q/q in the backward transform",
         owned{{{1, 1}, {2, 1}, {0, 1}}, {{0, 1}, {1, 1}, {-q1, 2 * q1}}, {{1, 1}, {2, 1}, {1, 1}}},
         {{"result", {{2, 1}}, 0, 0}}},
        {"-q/q, order 3", owned{{{1, 1}, {1, 1}, {0, 1}}, {{0, 1}, {1, 1}, {-q1, q1}}, {{0, 1}, {0, 1}, {1, 1}}}},
        {"unreduced zeros", owned{{{3, 1}, {0, t53}}, {{0, -t53}, {1, 1}}}, {{"result", {{1, 3}}, 0, 0}}},
        {"unreduced negative zeros", owned{{{3, 1}, {-0.0, -t53}}, {{-0.0, t53}, {1, 1}}}},
        {"-2^63", owned{{{-0x1p63, 1}}}, {{"result", {{-1, 0x1p63}}}}},
        {"below 2^63", owned{{{below63, 1}}}},
        {"2^64", owned{{{0x1p64, 1}}}, {{"result", {{1, 0x1p64}}}}},
        {"DBL_MAX", owned{{{DBL_MAX, 1}}}, {{"result", {{1, DBL_MAX}}}}},
        {"1/DBL_MAX", owned{{{1, DBL_MAX}}}, {{"result", {{DBL_MAX, 1}}}}},
        {"a negative-zero denominator", owned{{{1, -0.0}}}},
        {"zero over 5", owned{{{0, 5}}}, {{"result", fails}}},
        {"negative zero", owned{{{-0.0, 1}}}, {{"result", fails}}},
    };
    for (const pass_row& row : rows) check_inverse(row);
}

// Each zero in each place of the source but the first pivot's.
TEST(Boundary, InverseWithAZeroInEachPosition) {
    // Place 0 is left out, as the first pivot stands there. With a zero in place 1 or 2 the
    // determinant is 3, and in place 3 it is -10/7, so the source has an inverse each time.
    for (const fraction& z : zeros())
        for (const int at : {1, 2, 3}) {
            // The source is built anew for each place, so it never holds more than one zero.
            owned x{{{3, 1}, {2, 1}}, {{5, 7}, {1, 1}}};
            x.set(at / 2, at % 2, z);
            check_inverse({"a zero", x, {}});
        }
}

}  // namespace
