// --steps: the working of every inverse, in screens of its own before the
// screens that compute it. Read back from the text handout, the working's
// matrices must be each other's products, exactly; its last matrix's right
// half the inverse the identity's screens show; and without the working the
// handout is the one without --steps.

#include <gmpxx.h>

#include <oracle/rational.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common.hpp"

namespace e2e {
namespace {

Output handout(std::string_view name, std::vector<std::string> args) {
    args.emplace_back("--handout");
    return run_to_end(name, args);
}

// ---------------------------------------------------------------- reading a handout back

using Row = std::vector<mpq_class>;
struct Matrix {
    std::vector<Row> rows;
    std::vector<std::vector<std::string>> shown;  // the entries as printed
    int bar = -1;                                 // columns before the bar of an augmented matrix
    bool operator==(const Matrix& o) const { return rows == o.rows; }
};

// "n/d" or "n" as printed; nothing when the word is neither.
std::optional<mpq_class> value_of(const std::string& word) {
    const std::size_t slash = word.find('/');
    const std::string n = word.substr(0, slash), d = slash == std::string::npos ? "1" : word.substr(slash + 1);
    const auto number = [](const std::string& s) {
        std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
        if (i == s.size()) return false;
        for (; i < s.size(); ++i)
            if (s[i] < '0' || s[i] > '9') return false;
        return true;
    };
    if (!number(n) || !number(d)) return std::nullopt;
    mpq_class q{mpz_class(n), mpz_class(d)};
    q.canonicalize();
    return q;
}

// A printed row: entries, and a bar between the halves of an augmented matrix.
std::optional<std::pair<Row, std::vector<std::string>>> row_of(const std::string& line, int& bar) {
    Row r;
    std::vector<std::string> shown;
    std::size_t i = 0;
    bar = -1;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        std::size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(i, end - i);
        i = end;
        if (word == "|") {
            bar = static_cast<int>(r.size());
            continue;
        }
        const auto v = value_of(word);
        if (!v) return std::nullopt;
        r.push_back(*v);
        shown.push_back(word);
    }
    if (r.empty()) return std::nullopt;
    return std::make_pair(r, shown);
}

// One screen of a handout: its separator line, its labelled matrices in
// order, and every other line.
struct Screen {
    std::string title;
    std::vector<std::pair<std::string, Matrix>> matrices;
    std::vector<std::string> text;  // notes and row operations, trimmed
    std::string bytes;              // the screen as written, separator included

    const Matrix* find(const std::string& label) const {
        for (const auto& [l, m] : matrices)
            if (l == label) return &m;
        return nullptr;
    }
};

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::vector<Screen> screens_of(const std::string& handout_text) {
    std::vector<Screen> screens;
    const std::vector<std::string> lines = lines_of(handout_text);
    std::string pending_label;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("-- ", 0) == 0) {
            Screen s;
            s.title = trim(line.substr(3, line.find_last_not_of('-') - 2));
            screens.push_back(s);
            pending_label.clear();
        }
        if (screens.empty()) continue;
        Screen& s = screens.back();
        s.bytes += line + (i + 1 < lines.size() ? "\n" : "");
        if (line.rfind("-- ", 0) == 0) continue;
        int bar = -1;
        if (const auto r = row_of(line, bar); r && !pending_label.empty()) {
            Matrix& m = s.matrices.back().second;
            m.rows.push_back(r->first);
            m.shown.push_back(r->second);
            m.bar = bar;
            continue;
        }
        const std::string t = trim(line);
        if (t.empty()) continue;
        if (t.size() > 2 && t.ends_with(" :")) {
            pending_label = t.substr(0, t.size() - 2);
            s.matrices.emplace_back(pending_label, Matrix{});
            continue;
        }
        pending_label.clear();
        s.text.push_back(t);
    }
    return screens;
}

// The handout without the working's screens, and without its command line.
std::string without_working(const std::string& text) {
    std::string kept;
    bool working = false;
    const std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("-- ", 0) == 0) working = line.find("orking of ") != std::string::npos;
        if (working || i == 1) continue;
        kept += line + (i + 1 < lines.size() ? "\n" : "");
    }
    return kept;
}

// ---------------------------------------------------------------- exact arithmetic

Matrix product(const Matrix& a, const Matrix& b) {
    Matrix c;
    c.rows = oracle::product(a.rows, b.rows);
    return c;
}

Matrix half(const Matrix& m, bool right) {
    Matrix h;
    for (const Row& r : m.rows) {
        const std::size_t n = r.size() / 2;
        h.rows.emplace_back(r.begin() + static_cast<long>(right ? n : 0), r.begin() + static_cast<long>(right ? 2 * n : n));
    }
    return h;
}

Matrix identity(std::size_t n) {
    Matrix m;
    for (std::size_t i = 0; i < n; ++i) {
        Row r(n, 0);
        r[i] = 1;
        m.rows.push_back(r);
    }
    return m;
}

std::string show(const Matrix& m) {
    std::string s;
    for (const Row& r : m.rows) {
        s += "\n  ";
        for (const mpq_class& q : r) s += q.get_str() + " ";
    }
    return s;
}

// The row operations a screen lists, applied one after the other to m:
// "R2 := R2 - 3/2 R1" and "R1 := 1/2 R1".
std::optional<Matrix> apply(Matrix m, const std::vector<std::string>& text) {
    for (const std::string& line : text) {
        if (!line.starts_with("R")) continue;
        unsigned target = 0, source = 0;
        char sign = 0;
        char factor[256] = {};
        if (std::sscanf(line.c_str(), "R%u := R%*u %c %255s R%u", &target, &sign, factor, &source) == 4) {
            const auto f = value_of(factor);
            if (!f || (sign != '+' && sign != '-')) return std::nullopt;
            for (std::size_t c = 0; c < m.rows[0].size(); ++c)
                m.rows[target - 1][c] += (sign == '-' ? -*f : *f) * m.rows[source - 1][c];
        } else if (std::sscanf(line.c_str(), "R%u := %255s R%u", &target, factor, &source) == 3 && target == source) {
            const auto f = value_of(factor);
            if (!f) return std::nullopt;
            for (mpq_class& e : m.rows[target - 1]) e *= *f;
        } else {
            return std::nullopt;
        }
    }
    return m;
}

// The working of one inverse, read from its screens.
struct Working {
    std::string found;  // "inverse(transpose(m))"
    std::vector<const Screen*> screens;
};

std::vector<Working> workings_of(const std::vector<Screen>& screens) {
    std::vector<Working> w;
    for (const Screen& s : screens) {
        const std::size_t at = s.title.find("orking of ");
        if (at == std::string::npos) continue;
        const std::string rest = s.title.substr(at + 10);
        const std::string found = rest.substr(0, rest.rfind(", screen "));
        if (rest.ends_with(", screen 1")) w.push_back({found, {}});
        w.back().screens.push_back(&s);
    }
    return w;
}

// Every matrix of a working is what the ones before it give, exactly: each
// step's matrix its elementary matrix times the one before, L the forward
// ones' product and M the backward ones', [U | L] and [I | X^-1] the
// transforms applied; and the last right half is X^-1.
::testing::AssertionResult consistent(const Working& w, Matrix& inverse) {
    const Screen& first = *w.screens.front();
    if (first.matrices.size() != 1) return ::testing::AssertionFailure() << w.found << ": no [X | I]";
    const Matrix& augmented = first.matrices[0].second;
    Matrix x = half(augmented, false), target = x, before = x, lower;
    const std::size_t n = x.rows.size();
    if (half(augmented, true) != identity(n)) return ::testing::AssertionFailure() << w.found << ": [X | I]";
    Matrix forward = identity(n), backward = identity(n), applied;
    bool up = false;
    for (std::size_t i = 1; i < w.screens.size(); ++i) {
        const Screen& s = *w.screens[i];
        for (const auto& [label, m] : s.matrices) {
            if (label.size() == 4 && (label[0] == 'E' || label[0] == 'F') && label[1] == '(') {
                // L = E(n) ... E(1) and M = F(2) ... F(n), each newest on the left.
                Matrix& t = label[0] == 'E' ? forward : backward;
                t = product(m, t);
                target = product(m, target);
                continue;
            }
            if (label.starts_with("E(") || label.ends_with(" U")) {
                if (m != target)
                    return ::testing::AssertionFailure() << w.found << ": " << label << show(m) << "\nwant" << show(target);
                // The row operations listed, read one after the other, do the same.
                const std::optional<Matrix> by_rows = apply(before, s.text);
                if (!by_rows || *by_rows != m)
                    return ::testing::AssertionFailure() << w.found << ": the row operations of " << label;
                before = m;
                continue;
            }
            if (label.starts_with("L = ")) {
                if (m != forward) return ::testing::AssertionFailure() << w.found << ": L" << show(m);
                lower = m;
                continue;
            }
            if (label.starts_with("[U | L]")) {
                Matrix xi = x;
                const Matrix i_n = identity(n);
                for (std::size_t r = 0; r < n; ++r) xi.rows[r].insert(xi.rows[r].end(), i_n.rows[r].begin(), i_n.rows[r].end());
                if (m != product(lower, xi)) return ::testing::AssertionFailure() << w.found << ": [U | L]" << show(m);
                applied = m;
                target = before = half(m, false);  // U
                up = true;
                continue;
            }
            if (label.starts_with("M = ")) {
                if (m != backward) return ::testing::AssertionFailure() << w.found << ": M" << show(m);
                if (product(m, half(applied, false)) != identity(n))
                    return ::testing::AssertionFailure() << w.found << ": M U is not I";
                continue;
            }
            if (label.starts_with("[I | ")) {
                if (m != product(backward, applied)) return ::testing::AssertionFailure() << w.found << ": M [U | L]";
                if (half(m, false) != identity(n)) return ::testing::AssertionFailure() << w.found << ": not [I | ...]";
                inverse = half(m, true);
                continue;
            }
            if (label == w.found) {
                if (m != inverse) return ::testing::AssertionFailure() << w.found << ": the right half";
                if (product(m, x) != identity(n)) return ::testing::AssertionFailure() << w.found << ": not the inverse";
                continue;
            }
            return ::testing::AssertionFailure() << w.found << ": an unknown label '" << label << "'";
        }
    }
    if (!up) return ::testing::AssertionFailure() << w.found << ": no backward pass";
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- the example

// rows (1, 2) and (3, 4): transpose(m) for m = rows (1, 3) and (2, 4).
TEST(Steps, TheTwoByTwoExampleShowsEveryMatrixOfItsElimination) {
    const Output h = handout("flprcpz", {"--matrix", "m=1 3; 2 4", "--steps"});
    ASSERT_EQ(h.status, 0) << h.out;
    const std::vector<Screen> screens = screens_of(h.out);
    std::map<std::string, std::vector<std::vector<std::string>>> seen;
    std::vector<std::string> text;
    for (const Screen& s : screens) {
        if (s.title.find("Working of inverse(transpose(m))") == std::string::npos) continue;
        for (const auto& [label, m] : s.matrices) seen[label] = m.shown;
        text.insert(text.end(), s.text.begin(), s.text.end());
    }
    using M = std::vector<std::vector<std::string>>;
    const std::map<std::string, M> want = {
        {"[transpose(m) | I]", {{"1/1", "2/1", "1/1", "0/1"}, {"3/1", "4/1", "0/1", "1/1"}}},
        {"E(1)", {{"1/1", "0/1"}, {"-3/1", "1/1"}}},
        {"E(1) transpose(m)", {{"1/1", "2/1"}, {"0/1", "-2/1"}}},
        {"E(2)", {{"1/1", "0/1"}, {"0/1", "-1/2"}}},
        {"E(2) E(1) transpose(m)", {{"1/1", "2/1"}, {"0/1", "1/1"}}},
        {"L = E(2) E(1)", {{"1/1", "0/1"}, {"3/2", "-1/2"}}},
        {"[U | L] = L [transpose(m) | I]", {{"1/1", "2/1", "1/1", "0/1"}, {"0/1", "1/1", "3/2", "-1/2"}}},
        {"F(2)", {{"1/1", "-2/1"}, {"0/1", "1/1"}}},
        {"F(2) U", {{"1/1", "0/1"}, {"0/1", "1/1"}}},
        {"M = F(2)", {{"1/1", "-2/1"}, {"0/1", "1/1"}}},
        {"[I | inverse(transpose(m))] = M [U | L]", {{"1/1", "0/1", "-2/1", "1/1"}, {"0/1", "1/1", "3/2", "-1/2"}}},
        {"inverse(transpose(m))", {{"-2/1", "1/1"}, {"3/2", "-1/2"}}},
    };
    EXPECT_EQ(seen, want);
    for (const char* line : {"Column 1 of transpose(m): the pivot is 1/1.", "Column 2 of transpose(m): the pivot is -2/1.",
                             "Column 2 of U: the entries above its pivot become 0.", "R2 := R2 - 3/1 R1",
                             "R2 := -1/2 R2", "R1 := R1 - 2/1 R2"})
        EXPECT_NE(std::find(text.begin(), text.end(), line), text.end()) << line;
    // E(1) scales nothing (its pivot is 1/1): the one "R1 :=" is F(2)'s.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& t) { return t.starts_with("R1 := "); }),
              1);
}

// ---------------------------------------------------------------- every inverse program

struct StepsCase {
    std::string program;
    std::vector<std::string> args;
};

std::vector<StepsCase> steps_cases() {
    std::vector<StepsCase> v;
    for (const char* program : {"flprcpz", "flprcpq", "rcpprz", "rcpprq"}) {
        const std::string p = program;
        for (const char* seed : {"1", "7", "31"})
            for (const char* size : {"2", "3", "4"}) {
                if (p == "rcpprq" && std::string(size) == "4") continue;
                v.push_back({p, {"--seed", seed, size}});
            }
        const bool q = p.back() == 'q';
        if (p.starts_with("flprcp"))
            v.push_back({p, {"--matrix", q ? "m=2 1/3 0; -1 3/6 2; 0 1 4/1" : "m=2 1 0; -1 3 2; 0 1 4"}});
        else
            v.push_back({p, {"--matrix", q ? "A=2 1/3; -1 3/6" : "A=2 1 0; -1 3 2; 0 1 4", "--matrix",
                             q ? "B=1 2/5; 1/2 1" : "B=1 2 0; 0 1 3; -1 0 1"}});
    }
    return v;
}

class StepsOf : public ::testing::TestWithParam<StepsCase> {};

TEST_P(StepsOf, WorkingsAreExactAndLeaveTheIdentitysScreensAsTheyAre) {
    const StepsCase& c = GetParam();
    std::vector<std::string> args = c.args;
    const Output plain = handout(c.program, args);
    args.emplace_back("--steps");
    const Output steps = handout(c.program, args);
    ASSERT_EQ(steps.status, plain.status) << steps.out;
    if (plain.status != 0) GTEST_SKIP() << "stops: the zero-pivot table covers it";
    // Without the working, the handout without --steps.
    EXPECT_TRUE(same_bytes(without_working(plain.out), without_working(steps.out)));
    EXPECT_NE(lines_of(steps.out)[1].find(" --steps"), std::string::npos) << "the repeat command";

    const std::vector<Screen> screens = screens_of(steps.out);
    const std::vector<Working> workings = workings_of(screens);
    const std::size_t inverses = c.program.starts_with("flprcp") ? 2 : 3;
    ASSERT_EQ(workings.size(), inverses);
    for (const Working& w : workings) {
        Matrix inverse;
        EXPECT_TRUE(consistent(w, inverse));
        // The identity's screens show that inverse, the first time under its label.
        const Matrix* shown = nullptr;
        for (const Screen& s : screens)
            if (s.title.starts_with("Screen ") && shown == nullptr) shown = s.find(w.found);
        ASSERT_NE(shown, nullptr) << w.found;
        EXPECT_TRUE(*shown == inverse) << w.found << show(*shown) << "\nworking" << show(inverse);
        // Each working comes before the first screen that shows its inverse.
        std::size_t at_working = 0, at_shown = 0;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (&screens[i] == w.screens.back()) at_working = i;
            if (at_shown == 0 && screens[i].title.starts_with("Screen ") && screens[i].find(w.found)) at_shown = i;
        }
        EXPECT_LT(at_working, at_shown) << w.found;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StepsOf, ::testing::ValuesIn(steps_cases()), [](const auto& info) {
    std::string name = info.param.program;
    for (const std::string& a : info.param.args)
        for (char ch : a) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name.substr(0, 60) + "_" + std::to_string(info.index);
});

// ---------------------------------------------------------------- zero pivots

struct PivotCase {
    std::string label;
    std::string a;       // rcpprz's A, whose inverse comes first
    int column;          // of the zero pivot, from 1
    std::string exchange;  // "R2 <-> R3", or "" where A is singular
};

class ZeroPivots : public ::testing::TestWithParam<PivotCase> {};

// The working stops at the column whose pivot is 0, shows the matrix as far
// as it got and says what would be needed, checked against an exact
// determinant; then the library's message and status 1, also on the console.
TEST_P(ZeroPivots, SayWhatTheColumnNeeds) {
    const PivotCase& c = GetParam();
    const std::vector<std::string> args = {"--matrix", "A=" + c.a, "--matrix", "B=1 0 0; 0 1 0; 0 0 1", "--steps"};
    const Output h = handout("rcpprz", args);
    EXPECT_EQ(h.status, 1);
    EXPECT_NE(h.out.find("\n The value of pivot is 0. \n You must use another method."), std::string::npos) << h.out;

    std::vector<Row> a;
    for (std::size_t start = 0; start <= c.a.size();) {
        std::size_t end = c.a.find(';', start);
        if (end == std::string::npos) end = c.a.size();
        int bar = -1;
        a.push_back(row_of(c.a.substr(start, end - start), bar)->first);
        start = end + 1;
    }
    const mpq_class det = oracle::determinant(a, a.size());
    EXPECT_EQ(det == 0, c.exchange.empty()) << "the table's case";
    const std::vector<Screen> screens = screens_of(h.out);
    const Screen& last = screens.back();
    std::string text;
    for (const std::string& t : last.text) text += t + " ";
    EXPECT_NE(text.find("Column " + std::to_string(c.column) + " of A: the pivot is 0/1."), std::string::npos) << text;
    if (c.exchange.empty()) {
        EXPECT_NE(text.find("The matrix A has no inverse: its determinant is 0"), std::string::npos) << text;
    } else {
        EXPECT_NE(text.find("The matrix A has an inverse (its determinant is " + det.get_str() + "), but this method needs a row exchange"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.exchange + " would give column " + std::to_string(c.column) + " a nonzero pivot"),
                  std::string::npos)
            << text;
    }
    // As far as it got: A itself at column 1, else E(j-1) ... E(1) A, whose
    // column has zeros from the diagonal down where A is singular there.
    ASSERT_EQ(last.matrices.size(), 1u) << last.bytes;
    const std::string want_label = c.column == 1 ? "A" : c.column == 2 ? "E(1) A" : "E(2) E(1) A";
    EXPECT_EQ(last.matrices[0].first, want_label);
    EXPECT_EQ(last.matrices[0].second.rows[static_cast<std::size_t>(c.column - 1)][static_cast<std::size_t>(c.column - 1)], 0);

    // The console: the same screen, then the message, a key read, status 1.
    std::vector<std::string> console_args(args.begin(), args.end());
    const Result r = run("rcpprz", console_args, std::string(40, '\n'), 1);
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.out.ends_with("\n The value of pivot is 0. \n You must use another method.\n\n Press a key to continue \n"));
    EXPECT_NE(r.out.find(c.exchange.empty() ? "has no inverse" : c.exchange), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZeroPivots,
    ::testing::Values(PivotCase{"singular_at_1", "0 1 1; 0 2 2; 1 0 0", 1, ""},
                      PivotCase{"exchange_at_1", "0 1 0; 1 0 0; 0 0 1", 1, "R1 <-> R2"},
                      PivotCase{"exchange_at_1_third_row", "0 1 2; 0 3 1; 4 0 0", 1, "R1 <-> R3"},
                      PivotCase{"singular_at_2", "1 2 3; 2 4 6; 1 0 1", 2, ""},
                      PivotCase{"exchange_at_2", "1 2 3; 2 4 1; 1 1 1", 2, "R2 <-> R3"},
                      PivotCase{"singular_at_3", "1 0 1; 0 1 1; 1 1 2", 3, ""}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
