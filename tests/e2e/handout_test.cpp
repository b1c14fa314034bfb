// Handouts: --handout[=FORMAT] and --count N write the demonstrations to
// standard output as text, Markdown or LaTeX, without the help screen, the
// clears and the pauses, and read nothing. Each begins with the command that
// shows the same demonstrations on the console.

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "common.hpp"

namespace e2e {
namespace {

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> v;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        v.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return v;
}

// ---------------------------------------------------------------- cases

// Values of the program's own kind for every input matrix it has: whole
// numbers or fractions, square or rows x columns, and k where it has one.
std::vector<std::string> own_values(const Program& p, bool with_k = true) {
    const bool q = p.fraction_entries;
    std::vector<std::string> names;
    switch (p.identity) {
        case Identity::twice: case Identity::inverse_transpose: names = {"m"}; break;
        case Identity::sum: case Identity::difference: case Identity::product:
        case Identity::inverse_product: names = {"A", "B"}; break;
        default: names = {"A"};
    }
    const bool rows_cols = p.rule == SizeRule::rows_cols_1_5;
    const std::string first = rows_cols ? (q ? "1 -2 3; 4/6 0 -5/3" : "1 -2 3; 4 0 -5")
                                        : (q ? "2 -1/3 0; 1 3/6 -2; 0 1 4/1" : "2 -1 0; 1 3 -2; 0 1 4");
    const std::string second = q ? "1 2/5 0; 0 1 3; -1/2 0 1" : "1 2 0; 0 1 3; -1 0 1";
    std::vector<std::string> args;
    for (std::size_t i = 0; i < names.size(); ++i)
        args.insert(args.end(), {"--matrix", names[i] + "=" + (i == 0 ? first : second)});
    if (with_k && p.identity == Identity::scalar) args.insert(args.end(), {"--scalar", q ? "-4/6" : "-3"});
    return args;
}

struct Case {
    std::vector<std::string> args;  // without --handout
    std::optional<long> seed;
    int count = 1;
};

std::vector<Case> cases_of(const Program& p) {
    std::vector<Case> v;
    for (long seed : {1L, 7L, 1000L}) v.push_back({{}, seed, 1});
    v.push_back({{}, 7, 2});
    v.push_back({own_values(p), std::nullopt, 1});
    v.push_back({own_values(p), std::nullopt, 2});
    if (p.identity == Identity::scalar) v.push_back({own_values(p, false), 5, 2});  // k drawn, A given
    return v;
}

std::vector<std::string> with_handout(const Case& c, std::string_view format) {
    std::vector<std::string> args = c.args;
    args.push_back(format.empty() ? "--handout" : "--handout=" + std::string(format));
    if (c.count != 1) args.insert(args.end(), {"--count", std::to_string(c.count)});
    return args;
}

std::string describe_case(const Case& c) {
    std::string s = ::testing::PrintToString(c.args) + " count " + std::to_string(c.count);
    if (c.seed) s += " seed " + std::to_string(*c.seed);
    return s;
}

// ---------------------------------------------------------------- text

bool separator(std::string_view line) {
    return (line.starts_with("-- Screen ") || line.starts_with("-- Demonstration ")) && line.size() == 60 &&
           line.ends_with("--");
}

// The handout's screens: without its two header lines and its separators.
std::string screens_of_handout(const std::string& text, int& separators) {
    std::string s;
    separators = 0;
    std::size_t at = text.find('\n', text.find('\n') + 1) + 1;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line = std::string_view(text).substr(at, end - at);
        if (separator(line.substr(0, line.size() - (line.ends_with('\n') ? 1 : 0))))
            ++separators;
        else
            s += line;
        at = end;
    }
    return s;
}

// The console's screens: without the help screen, the clears and the stop prompts.
std::string screens_of_console(const Program& p, const std::string& out, int& clears) {
    const auto help = help_lines(p, out);
    if (!help) return "no help screen";
    std::string s = out.substr(help_screen(p, *help).size());
    clears = 0;
    for (std::size_t at; (at = s.find(clear)) != std::string::npos; ++clears) s.erase(at, clear.size());
    for (std::size_t at; (at = s.find(stop_prompt)) != std::string::npos;) s.erase(at, stop_prompt.size());
    return s;
}

class Handouts : public ::testing::TestWithParam<std::string> {};

// The command at the top, run on the console with a key for every pause,
// shows exactly the handout's screens; the handout has one separator for
// each of the console's clears. The default format is text.
TEST_P(Handouts, TextIsTheConsoleRunOfItsCommandWithoutItsClears) {
    const Program& p = program(GetParam());
    for (const Case& c : cases_of(p)) {
        SCOPED_TRACE(describe_case(c));
        const Output h = run_to_end(p.name, with_handout(c, ""), c.seed);
        ASSERT_NE(h.status, -1) << "no end: the handout read its input, or ran on";
        EXPECT_EQ(run_to_end(p.name, with_handout(c, "text"), c.seed).out, h.out);
        const auto top = lines(h.out);
        ASSERT_GE(top.size(), 2u);
        EXPECT_EQ(top[0], statement_of(p));
        const auto command = command_words(top[1]);
        ASSERT_FALSE(command.empty());
        EXPECT_EQ(command[0], p.name);
        // The seed where anything is drawn, and only there.
        const bool has_k = std::find(c.args.begin(), c.args.end(), "--scalar") != c.args.end();
        const bool all_given = !c.args.empty() && (p.identity != Identity::scalar || has_k);
        EXPECT_EQ(std::find(command.begin(), command.end(), "--seed") != command.end(), !all_given) << top[1];

        runner::launch how;
        how.program = std::string(p.name);
        how.args.assign(command.begin() + 1, command.end());
        how.input = returns(p, c.count);
        const Result console = runner::run(how);
        EXPECT_EQ(console.status, h.status) << describe(console);
        int separators = 0, clears = 0;
        const std::string ours = screens_of_handout(h.out, separators);
        EXPECT_TRUE(same_bytes(screens_of_console(p, console.out, clears), ours));
        EXPECT_EQ(separators, clears);
        if (h.status == 0) {
            EXPECT_EQ(clears, c.count * p.screens());
        }
    }
}

// ---------------------------------------------------------------- Markdown and LaTeX

// A label as the documents write it: on one line, single blanks.
std::string document_label(std::string_view label) {
    std::string s;
    for (char c : label) {
        if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
        s += c;
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The cases of the documents: the text's, and in the inverse programs their
// working too (--steps), drawn, given, and stopped by a zero pivot in the
// second column.
std::vector<Case> document_cases_of(const Program& p) {
    std::vector<Case> v = cases_of(p);
    if (!p.inverse()) return v;
    v.push_back({{"--steps"}, 7, 1});
    v.push_back({{"--steps"}, 1000, 2});
    std::vector<std::string> given = own_values(p);
    given.insert(given.begin(), "--steps");
    v.push_back({given, std::nullopt, 1});
    v.push_back({p.identity == Identity::inverse_transpose
                     ? std::vector<std::string>{"--steps", "--matrix", "m=1 2 3; 2 4 5; 1 1 1"}
                     : std::vector<std::string>{"--steps", "--matrix", "A=1 2; 2 4", "--matrix", "B=1 0; 0 1"},
                 std::nullopt, 1});
    return v;
}

bool steps(const Case& c) { return std::find(c.args.begin(), c.args.end(), "--steps") != c.args.end(); }

// The identities and their matrices as mathematics writes them, by the
// screens' names of them.
const std::map<std::string, std::string, std::less<>>& maths_names() {
    static const std::map<std::string, std::string, std::less<>> names{
        // The identities, as --help writes them.
        {"Inverse(Transpose(m)) = Transpose(Inverse(m))", "(m^T)^{-1} = (m^{-1})^T"},
        {"invAB = invB invA", "(AB)^{-1} = B^{-1}A^{-1}"},
        {"transpose(A + B) = transpose(A) + transpose(B)", "(A + B)^T = A^T + B^T"},
        {"transpose(A - B) = transpose(A) - transpose(B)", "(A - B)^T = A^T - B^T"},
        {"transpose(kA) = k transpose(A)", "(kA)^T = kA^T"},
        {"transpose(AB) = transpose(B) transpose(A)", "(AB)^T = B^T A^T"},
        {"m = transpose(transpose(m))", "m = (m^T)^T"},
        {"Am0 = m0A = 0", "Am_0 = m_0A = 0"},
        {"A + m0 = m0 + A", "A + m_0 = m_0 + A"},
        {"m0 - A = -A", "m_0 - A = -A"},
        {"A - A = 0", "A - A = 0"},
        // The matrices, by the labels of the console.
        {"A", "A"}, {"B", "B"}, {"m", "m"}, {"m0", "m_0"}, {"kA", "kA"}, {"AB", "AB"},
        {"A + B", "A + B"}, {"A - B", "A - B"}, {"A+m0", "A + m_0"}, {"m0+A", "m_0 + A"},
        {"Am0", "Am_0"}, {"m0A", "m_0A"},
        // A difference, which the console labels with its value: the
        // documents name it, and the display shows the value.
        {"A-A = 0", "A - A"}, {"m0-A = -A", "m_0 - A"},
        {"(A+m0) - (m0+A)", "(A + m_0) - (m_0 + A)"}, {"(Am0) - (m0A)", "Am_0 - m_0A"},
        {"transpose(A)", "A^T"}, {"transpose(B)", "B^T"}, {"transpose(m)", "m^T"},
        {"transpose(transpose(m))", "(m^T)^T"}, {"m - transpose(transpose(m))", "m - (m^T)^T"},
        {"transpose(A + B)", "(A + B)^T"}, {"transpose(A) + transpose(B)", "A^T + B^T"},
        {"transpose(A + B) - (transpose(A) + transpose(B))", "(A + B)^T - (A^T + B^T)"},
        {"transpose(A - B)", "(A - B)^T"}, {"transpose(A) - transpose(B)", "A^T - B^T"},
        {"transpose(A - B) - (transpose(A) - transpose(B))", "(A - B)^T - (A^T - B^T)"},
        {"transpose(kA)", "(kA)^T"}, {"k transpose(A)", "kA^T"},
        {"transpose(kA) - (k transpose(A))", "(kA)^T - kA^T"},
        {"transpose(AB)", "(AB)^T"}, {"transpose(B) * transpose(A)", "B^T A^T"},
        {"transpose(AB) - (transpose(B) * transpose(A))", "(AB)^T - B^T A^T"},
        {"inverse(m)", "m^{-1}"}, {"inverse(transpose(m))", "(m^T)^{-1}"},
        {"transpose(inverse(m))", "(m^{-1})^T"},
        {"inverse(transpose(m)) - transpose(inverse(m))", "(m^T)^{-1} - (m^{-1})^T"},
        {"invA", "A^{-1}"}, {"invB", "B^{-1}"}, {"invAB", "(AB)^{-1}"}, {"invB invA", "B^{-1}A^{-1}"},
        {"invAB - (invB invA)", "(AB)^{-1} - B^{-1}A^{-1}"},
    };
    return names;
}

// A label of the screens as the documents write it in maths: a name by the
// table; a label of the working word by word, E(2) as E_2, the bar of an
// augmented matrix a relation, a product with one spaced: "L\,[A \mid I]".
std::string maths_label(const std::string& label) {
    const auto& names = maths_names();
    if (const auto it = names.find(label); it != names.end()) return it->second;
    std::string maths;
    for (const std::string& word : command_words(label)) {
        std::string core = word, before, after;
        if (core.starts_with("[")) before = "[", core.erase(0, 1);
        if (core.ends_with("]")) after = "]", core.pop_back();
        if ((core.starts_with("E(") || core.starts_with("F(")) && core.ends_with(")")) {
            const std::string number = core.substr(2, core.size() - 3);
            core = core.substr(0, 1) + "_" + (number.size() > 1 ? "{" + number + "}" : number);
        } else if (core == "|") {
            core = "\\mid";
        } else if (const auto it = names.find(core); it != names.end()) {
            core = it->second;
        }
        maths += (maths.empty() ? "" : " ") + before + core + after;
    }
    for (const char* product : {"= L [", "= M ["})
        if (const auto at = maths.find(product); at != std::string::npos) maths.replace(at + 3, 1, "\\,");
    return maths;
}

// A value of the console, "n/d" or "n", as the typeset rule writes it: a
// whole number where nothing is over it or it is over 1, 0 for a zero of
// either sign, the sign in front of a built-up fraction.
std::string typeset_value(const std::string& shown) {
    const auto slash = shown.find('/');
    std::string n = shown.substr(0, slash), d = slash == std::string::npos ? "1" : shown.substr(slash + 1);
    bool negative = false;
    for (std::string* part : {&n, &d})
        if (part->starts_with("-")) negative = !negative, part->erase(0, 1);
    if (n == "0") return "0";
    const std::string sign = negative ? "-" : "";
    if (d == "1") return sign + n;
    return sign + "\\dfrac{" + n + "}{" + d + "}";
}

// A row operation of the console, "R2 := R2 - 3/2 R1" or "R1 := 1/2 R1",
// in maths: "R_2 \to R_2 - \frac{3}{2}R_1", a factor 1 unwritten.
std::string maths_rowop(const std::string& op) {
    const auto w = command_words(op);
    const auto row = [](const std::string& r) { return "R_" + r.substr(1); };
    const auto factor = [](std::string f) {
        std::string t = typeset_value(f);
        if (t.starts_with("\\dfrac")) t.erase(1, 1);
        if (t.starts_with("-\\dfrac")) t.erase(2, 1);
        return t == "1" ? std::string() : t == "-1" ? std::string("-") : t;
    };
    if (w.size() == 4) return row(w[0]) + " \\to " + factor(w[2]) + row(w[3]);
    if (w.size() == 6) return row(w[0]) + " \\to " + row(w[2]) + " " + w[3] + " " + factor(w[4]) + row(w[5]);
    return "a row operation of the console not understood: " + op;
}

using Rows = std::vector<std::vector<std::string>>;

// What a screen shows: k, a labelled matrix, an augmented one (its halves
// parted), or a transition: row operations taking a matrix (the one before,
// unlabelled) to the labelled one.
struct Display {
    enum class kind { k, matrix, augmented, transition } what = kind::matrix;
    std::string label;  // in maths
    Rows rows;          // for k, its value alone
    std::vector<std::string> ops;
    Rows before;
    bool operator==(const Display&) const = default;
};

std::string shown(const Display& d) {
    static const char* const kinds[] = {"k", "matrix", "augmented", "transition"};
    std::ostringstream s;
    s << "{" << kinds[static_cast<int>(d.what)] << " " << d.label;
    for (const auto& op : d.ops) s << " [" << op << "]";
    for (const auto& r : d.rows) s << " " << ::testing::PrintToString(r);
    s << "}";
    return s.str();
}

// The displays of a text handout, in order, as the documents should write
// them: each label's maths, each entry by the typeset rule.
std::vector<Display> expected_displays(const std::string& text) {
    std::vector<Display> v;
    std::vector<std::string> ops;
    bool transition = false;
    const auto all = lines(text);
    const auto entries = [](const std::string& line, Display& d) {
        std::vector<std::string> row;
        for (const auto& w : command_words(line)) {
            if (w == "|") {
                d.what = Display::kind::augmented;
                continue;
            }
            if (w.find_first_not_of("-0123456789/") != std::string::npos) return false;
            row.push_back(typeset_value(w));
        }
        d.rows.push_back(row);
        return !row.empty();
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string line = all[i];
        while (line.ends_with(" ")) line.pop_back();
        if (line.starts_with("   R") && line.find(" := ") != std::string::npos) {
            ops.push_back(maths_rowop(line));
            transition = true;
            continue;
        }
        if (line == "   (no row changes)") {
            transition = true;
            continue;
        }
        if (!line.ends_with(" :") || line.starts_with("-- ")) continue;
        const std::string label = document_label(line.substr(0, line.size() - 2));
        if (label.ends_with(" k")) {
            v.push_back({Display::kind::k, "k", {{typeset_value(label.substr(0, label.find(' ')))}}, {}, {}});
            continue;
        }
        Display d{transition ? Display::kind::transition : Display::kind::matrix, maths_label(label), {}, ops, {}};
        std::size_t j = i + 1;
        if (j < all.size() && all[j].empty()) ++j;
        for (; j < all.size() && !all[j].empty() && entries(all[j], d); ++j) {
        }
        if (!d.rows.empty() && d.rows.back().empty()) d.rows.pop_back();
        ops.clear();
        transition = false;
        if (d.rows.empty()) continue;  // the label of a matrix that a failure stopped
        v.push_back(std::move(d));
        i = j - 1;
    }
    return v;
}

enum class document { markdown, latex };

// The rows of a matrix, "a & b \\" a line; in Markdown an augmented one has
// its bar as a column of its own between the halves, which is taken out.
bool read_rows(const std::vector<std::string>& lines, std::size_t from, std::size_t to, bool bar, Rows& rows) {
    for (std::size_t i = from; i < to; ++i) {
        std::string row = lines[i];
        const bool last = i + 1 == to;
        EXPECT_EQ(row.ends_with(" \\\\"), !last) << row;
        if (row.ends_with(" \\\\")) row.resize(row.size() - 3);
        rows.emplace_back();
        for (std::size_t at = 0;;) {
            const std::size_t amp = row.find(" & ", at);
            rows.back().push_back(row.substr(at, amp - at));
            if (amp == std::string::npos) break;
            at = amp + 3;
        }
        if (bar) {
            auto& r = rows.back();
            const std::size_t middle = (r.size() - 1) / 2;
            if (r.size() % 2 == 0 || r[middle] != "|") {
                ADD_FAILURE() << "no bar between the halves: " << lines[i];
                return false;
            }
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(middle));
        }
    }
    for (const auto& r : rows)
        if (r.size() != rows[0].size()) {
            ADD_FAILURE() << "a ragged matrix";
            return false;
        }
    return !rows.empty();
}

// One matrix from line `at` on, "LABEL = " before it or not: its environment
// and rows; at is left after its last line.
bool read_matrix(const std::vector<std::string>& lines, std::size_t& at, document f, Rows& rows,
                 bool& augmented, std::string* label) {
    if (at >= lines.size()) return false;
    std::string open = lines[at];
    if (label != nullptr) {
        const auto eq = open.find(" = \\");
        if (eq == std::string::npos) {
            ADD_FAILURE() << "no label: " << open;
            return false;
        }
        *label = open.substr(0, eq);
        open.erase(0, eq + 3);
    }
    std::string close;
    std::size_t half = 0;
    bool fractions_apart = false;
    augmented = false;
    if (open == "\\begin{pmatrix}" || (f == document::latex && open == "\\begin{fracmatrix}")) {
        close = "\\end{" + open.substr(7);
        fractions_apart = open == "\\begin{fracmatrix}";
    } else if (f == document::latex && (open.starts_with("\\begin{augmented}{") || open.starts_with("\\begin{fracaugmented}{"))) {
        augmented = true;
        fractions_apart = open.starts_with("\\begin{frac");
        const auto brace = open.find("}{");
        half = std::stoul(open.substr(brace + 2));
        close = open.substr(0, brace + 1);
        close.replace(1, 5, "end");
    } else if (f == document::markdown && open.starts_with("\\left(\\begin{array}{") && open.ends_with("}")) {
        augmented = true;
        half = (open.size() - 21 - 1) / 2;  // the columns but the bar's, halved
        EXPECT_EQ(open.find_first_not_of('c', 20), open.size() - 1) << open;
        close = "\\end{array}\\right)";
    } else {
        ADD_FAILURE() << "no matrix: " << lines[at];
        return false;
    }
    std::size_t end = at + 1;
    while (end < lines.size() && lines[end] != close) ++end;
    if (end == lines.size()) {
        ADD_FAILURE() << "no " << close << " after " << lines[at];
        return false;
    }
    if (!read_rows(lines, at + 1, end, augmented && f == document::markdown, rows)) return false;
    if (augmented) {
        EXPECT_EQ(rows[0].size(), 2 * half) << lines[at];
    }
    if (f == document::latex) {
        // Rows of built-up fractions stand apart; others do not.
        bool fractions = false;
        for (const auto& r : rows)
            for (const auto& e : r) fractions = fractions || e.find("\\dfrac") != std::string::npos;
        EXPECT_EQ(fractions_apart, fractions) << lines[at];
    }
    at = end + 1;
    return true;
}

// A display's lines, without the $$ of Markdown or the \shown{...} of LaTeX.
std::optional<Display> read_display(const std::vector<std::string>& lines, document f) {
    Display d;
    if (lines.size() == 1 && lines[0].starts_with("k = ")) {
        d.what = Display::kind::k;
        d.label = "k";
        d.rows = {{lines[0].substr(4)}};
        return d;
    }
    std::size_t at = 0;
    bool augmented = false;
    if (!lines.empty() && lines[0].starts_with("\\begin{")) {
        // A transition: the matrix before, the arrow, the labelled matrix after.
        d.what = Display::kind::transition;
        if (!read_matrix(lines, at, f, d.before, augmented, nullptr)) return std::nullopt;
        const std::string arrow = at < lines.size() ? lines[at++] : "";
        const std::string open = f == document::latex ? "\\rowops{" : "\\xrightarrow{\\substack{";
        const std::string close = f == document::latex ? "}" : "}}";
        const std::string between = f == document::latex ? " \\\\[2pt] " : " \\\\ ";
        if (!arrow.starts_with(open) || !arrow.ends_with(close)) {
            ADD_FAILURE() << "no arrow: " << arrow;
            return std::nullopt;
        }
        const std::string ops = arrow.substr(open.size(), arrow.size() - open.size() - close.size());
        if (ops != "\\text{no row changes}")
            for (std::size_t from = 0;;) {
                const std::size_t next = ops.find(between, from);
                d.ops.push_back(ops.substr(from, next - from));
                if (next == std::string::npos) break;
                from = next + between.size();
            }
    }
    if (!read_matrix(lines, at, f, d.rows, augmented, &d.label)) return std::nullopt;
    if (augmented) d.what = Display::kind::augmented;
    EXPECT_EQ(at, lines.size()) << "more after the matrix: " << lines.back();
    return d;
}

// The $ of inline maths in a line of prose pair up; Markdown's escaped \$ is none.
bool balanced_dollars(const std::string& line) {
    int dollars = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == '$') ++dollars;
    }
    return dollars % 2 == 0 && line.find("$$") == std::string::npos;
}

struct Headings {
    int demonstrations = 0;
    int screens = 0;   // of the identity
    int working = 0;   // screens of the working
};

// A heading of a screen: "Screen 2" or "Working of $A^{-1}$, screen 3",
// counted; false if the text is neither.
bool screen_heading(const std::string& text, Headings& h) {
    if (text.starts_with("Screen ")) {
        EXPECT_EQ(text, "Screen " + std::to_string(++h.screens));
        return true;
    }
    if (text.starts_with("Working of $")) {
        EXPECT_TRUE(balanced_dollars(text)) << text;
        EXPECT_NE(text.find("$, screen "), std::string::npos) << text;
        ++h.working;
        return true;
    }
    return false;
}

// Reads a Markdown handout: its headings, its displays ($$ on lines of their
// own), its paragraphs with their maths in $...$; a fault of its form fails
// the test.
std::vector<Display> markdown_displays(const std::vector<std::string>& md, int count, Headings& h) {
    std::vector<Display> v;
    const std::string section = count == 1 ? "## " : "### ";
    bool code = false;
    for (std::size_t i = 1; i < md.size(); ++i) {
        const std::string& line = md[i];
        if (line == "```") {
            code = !code;
        } else if (code || line.empty()) {
        } else if (line.starts_with("## Demonstration ")) {
            EXPECT_GT(count, 1);
            EXPECT_EQ(line, "## Demonstration " + std::to_string(++h.demonstrations));
            h.screens = 0;
        } else if (line.starts_with(section) && screen_heading(line.substr(section.size()), h)) {
        } else if (line == "$$") {
            std::size_t end = i + 1;
            while (end < md.size() && md[end] != "$$") ++end;
            if (end == md.size()) {
                ADD_FAILURE() << "display maths not closed after line " << i + 1;
                break;
            }
            EXPECT_TRUE(i > 0 && md[i - 1].empty() && (end + 1 == md.size() || md[end + 1].empty()))
                << "display maths not a paragraph of its own at line " << i + 1;
            const std::vector<std::string> inside(md.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                                  md.begin() + static_cast<std::ptrdiff_t>(end));
            if (auto d = read_display(inside, document::markdown)) v.push_back(*d);
            i = end;
        } else if (line.starts_with("#") || line.starts_with("|") || line.starts_with("$$")) {
            ADD_FAILURE() << "unexpected line " << i + 1 << ": " << line;
        } else {
            EXPECT_TRUE(balanced_dollars(line)) << "line " << i + 1 << ": " << line;
        }
    }
    EXPECT_FALSE(code) << "a code block not closed";
    return v;
}

// Reads a LaTeX handout's screens: each a screen environment of \shown{...}
// displays, braces balanced; the sentences between them with balanced $.
std::vector<Display> latex_displays(const std::vector<std::string>& tex, Headings& h, int count) {
    std::vector<Display> v;
    bool screen = false;
    for (std::size_t i = 0; i < tex.size(); ++i) {
        const std::string& line = tex[i];
        if (line.starts_with("\\section*{Demonstration ")) {
            EXPECT_GT(count, 1);
            EXPECT_EQ(line, "\\section*{Demonstration " + std::to_string(++h.demonstrations) + "}");
            h.screens = 0;
        } else if (line.starts_with("\\subsection*{") && line.ends_with("}")) {
            EXPECT_FALSE(screen) << "a heading inside a screen";
            EXPECT_TRUE(screen_heading(line.substr(13, line.size() - 14), h)) << line;
        } else if (line == "\\begin{screen}") {
            EXPECT_FALSE(screen) << "a screen inside a screen at line " << i + 1;
            screen = true;
        } else if (line == "\\end{screen}") {
            EXPECT_TRUE(screen) << "a screen ended that did not begin at line " << i + 1;
            screen = false;
        } else if (screen) {
            // A display: from \shown{ to its closing brace.
            if (!line.starts_with("\\shown{")) {
                ADD_FAILURE() << "in a screen, not a display: " << line;
                continue;
            }
            std::vector<std::string> inside;
            int depth = 0;
            std::size_t j = i;
            for (; j < tex.size(); ++j) {
                for (char c : tex[j]) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                inside.push_back(tex[j]);
                if (depth <= 0) break;
            }
            if (depth != 0 || !inside.back().ends_with("}")) {
                ADD_FAILURE() << "a display not closed from line " << i + 1;
                break;
            }
            inside.front().erase(0, 7);
            inside.back().pop_back();
            if (auto d = read_display(inside, document::latex)) v.push_back(*d);
            i = j;
        } else if (line.starts_with("\\noindent ")) {
            EXPECT_TRUE(balanced_dollars(line)) << "line " << i + 1 << ": " << line;
        }
    }
    EXPECT_FALSE(screen) << "a screen not ended";
    return v;
}

// The documents' displays are the text's, in order; each transition starts
// from where the working stood: the left half of the last augmented matrix,
// or the matrix the last transition made.
void expect_same(const std::vector<Display>& expected, const std::vector<Display>& actual) {
    ASSERT_EQ(actual.size(), expected.size());
    Rows last;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Display a = actual[i];
        if (a.what == Display::kind::transition) {
            EXPECT_EQ(a.before, last) << "display " << i << ", " << shown(a);
            a.before.clear();
        }
        EXPECT_EQ(a, expected[i]) << "display " << i << "\n  expected " << shown(expected[i]) << "\n  actual   "
                                  << shown(actual[i]);
        if (a.what == Display::kind::augmented) {
            last = a.rows;
            for (auto& row : last) row.resize(row.size() / 2);
        } else if (a.what == Display::kind::transition) {
            last = a.rows;
        }
    }
}

// The text handout of a case and its document in a format, which the
// format's other name gives alike, ended with the text's status.
std::pair<Output, Output> text_and(const Program& p, const Case& c, std::string_view format,
                                     std::string_view other_name) {
    Output text = run_to_end(p.name, with_handout(c, "text"), c.seed);
    Output doc = run_to_end(p.name, with_handout(c, format), c.seed);
    EXPECT_NE(doc.status, -1) << "no end: the handout read its input, or ran on";
    EXPECT_EQ(run_to_end(p.name, with_handout(c, other_name), c.seed).out, doc.out);
    EXPECT_EQ(doc.status, text.status);
    return {text, doc};
}

// The identity in maths as the heading, the command in a code block, a
// section per screen, each display of the screens display maths with the
// label's maths and the entries the console shows, by the typeset rule; the
// working's transitions with their row operations over an arrow.
TEST_P(Handouts, MarkdownHasASectionPerScreenAndDisplayMathsPerMatrix) {
    const Program& p = program(GetParam());
    for (const Case& c : document_cases_of(p)) {
        SCOPED_TRACE(describe_case(c));
        const auto [text, md] = text_and(p, c, "markdown", "md");
        const auto top = lines(text.out);
        const auto doc = lines(md.out);
        ASSERT_GE(doc.size(), 5u);
        EXPECT_EQ(doc[0], "# $" + maths_names().at(statement_of(p)) + "$");
        EXPECT_EQ(doc[1], "");
        EXPECT_EQ(doc[2], "```");
        EXPECT_EQ(doc[3], top[1]);
        EXPECT_EQ(doc[4], "```");
        EXPECT_TRUE(md.out.ends_with("\n") && !md.out.ends_with("\n\n"));
        Headings h;
        expect_same(expected_displays(text.out), markdown_displays(doc, c.count, h));
        if (text.status == 0) {
            EXPECT_EQ(h.demonstrations, c.count == 1 ? 0 : c.count);
            EXPECT_EQ(h.screens, p.screens());
        }
        EXPECT_EQ(h.working > 0, steps(c));
    }
}

// A complete article with amsmath and graphicx, the identity as a displayed
// title, the command verbatim, a subsection per screen, each display a box
// of the screen's: a label's maths and its matrix as the console shows it,
// by the typeset rule; the working's transitions with their row operations
// over an arrow.
TEST_P(Handouts, LatexIsACompleteArticleWithADisplayPerMatrix) {
    const Program& p = program(GetParam());
    for (const Case& c : document_cases_of(p)) {
        SCOPED_TRACE(describe_case(c));
        const auto [text, tex] = text_and(p, c, "latex", "tex");
        const auto doc = lines(tex.out);
        EXPECT_TRUE(tex.out.starts_with("\\documentclass{article}\n\\usepackage{amsmath}\n\\usepackage{graphicx}\n"));
        EXPECT_TRUE(tex.out.ends_with("\n\\end{document}\n"));
        EXPECT_EQ(count(tex.out, "\\end{document}"), 1);
        EXPECT_EQ(count(tex.out, "\n\\begin{document}\n\\begin{center}\n\\LARGE $\\displaystyle " +
                                     maths_names().at(statement_of(p)) + "$\n\\end{center}\n\\begin{verbatim}\n"),
                  1);
        for (const char* env : {"document", "verbatim", "center", "screen", "quote"})
            EXPECT_EQ(count(tex.out, std::string("\\begin{") + env + "}"), count(tex.out, std::string("\\end{") + env + "}"))
                << env;
        // The command verbatim, its lines joined as a shell joins them.
        const auto from = tex.out.find("\\begin{verbatim}\n") + 17;
        const std::string verbatim = tex.out.substr(from, tex.out.find("\n\\end{verbatim}") - from);
        EXPECT_EQ(command_words(verbatim), command_words(lines(text.out)[1]));
        for (const auto& line : lines(verbatim)) EXPECT_LE(line.size(), 64u) << line;
        Headings h;
        expect_same(expected_displays(text.out), latex_displays(doc, h, c.count));
        if (text.status == 0) {
            EXPECT_EQ(h.demonstrations, c.count == 1 ? 0 : c.count);
            EXPECT_EQ(h.screens, p.screens());
        }
        EXPECT_EQ(h.working > 0, steps(c));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Handouts, ::testing::ValuesIn(program_names()), program_name);

// ---------------------------------------------------------------- the end of a handout

struct Stop {
    std::string label;
    std::string_view name;
    std::vector<std::string> args;
    std::string message;  // the failure's lines, as the documents write them
    std::string console;  // its bytes on the console, the key it asks for last
    std::string text;     // the same in a text handout, which asks for nothing
    std::string why;      // what a zero pivot means, in Markdown and LaTeX
};

std::vector<Stop> stops() {
    const std::string pivot = "The value of pivot is 0. You must use another method.";
    const std::string pivot_text = "\n The value of pivot is 0. \n You must use another method.\n";
    const std::string too_large = "mulm() error - value too large for exact arithmetic";
    return {
        {"singular_m", "flprcpz", {"--matrix", "m=1 2; 2 4"}, pivot, pivot_stop, pivot_text,
         "The matrix $m^T$ has no inverse: its determinant is 0, so no row exchange can help."},
        {"exchange_a", "rcpprz", {"--matrix", "A=0 1; 1 0", "--matrix", "B=1 2; 3 4"}, pivot, pivot_stop, pivot_text,
         "The matrix $A$ has an inverse (its determinant is $-1$), but this method needs a row exchange to find "
         "it, which it does not make: $R_1 \\leftrightarrow R_2$ would give column 1 a nonzero pivot."},
        {"singular_b", "rcpprq", {"--matrix", "A=1/2 1; 0 1", "--matrix", "B=1/3 2/3; 1/2 1"}, pivot, pivot_stop,
         pivot_text, "The matrix $B$ has no inverse: its determinant is 0, so no row exchange can help."},
        {"product", "rcpprz", {"--matrix", "A=1 1; 0 1", "--matrix", "B=-1 1; 1 1"}, pivot, pivot_stop, pivot_text,
         "The matrix $AB$ has an inverse (its determinant is $-2$), but this method needs a row exchange to find "
         "it, which it does not make: $R_1 \\leftrightarrow R_2$ would give column 1 a nonzero pivot."},
        // With the working, which shows the stop as far as it got.
        {"singular_m_steps", "flprcpz", {"--steps", "--matrix", "m=1 2; 2 4"}, pivot, pivot_stop, pivot_text,
         "The matrix $m^T$ has no inverse: its determinant is 0, so no row exchange can help."},
        {"exchange_column_2_steps", "flprcpz", {"--steps", "--matrix", "m=1 2 3; 2 4 5; 1 1 1"}, pivot, pivot_stop,
         pivot_text, "The matrix $m^T$ has an inverse (its determinant is $-1$), but this method needs a row exchange to find "
         "it, which it does not make: $R_2 \\leftrightarrow R_3$ would give column 2 a nonzero pivot."},
        {"too_large", "flppz", {"--matrix", "A=9007199254740991 1; 1 1", "--matrix", "B=9007199254740991 1; 1 1"},
         too_large, too_large_stop("mulm"), "\n " + too_large + "\n", ""},
    };
}

class Stops : public ::testing::TestWithParam<Stop> {};

// A failure of the library ends every handout with its message, complete,
// with status 1 and nothing read or asked for: the text with the console's
// message, the Markdown with a quote, the LaTeX document with a quote and
// its end; a zero pivot with what it means after the message, and there
// alone, though the working says it too. The console shows the same message
// before its key.
TEST_P(Stops, EndTheHandoutWithTheMessageAndStatusOne) {
    const Stop& c = GetParam();
    const Result console = run(c.name, c.args, returns(program(c.name)), 1);
    EXPECT_EQ(console.status, 1);
    EXPECT_TRUE(console.out.ends_with(c.console)) << console.out;
    std::vector<std::string> args = c.args;
    args.push_back("--handout=text");
    const Output text = run_to_end(c.name, args);
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.out.ends_with(c.text)) << text.out;
    EXPECT_EQ(text.out.find("Press a key"), std::string::npos) << text.out;
    args.back() = "--handout=markdown";
    const Output md = run_to_end(c.name, args);
    EXPECT_EQ(md.status, 1);
    const std::string why = c.why.empty() ? "" : "\n" + c.why + "\n";
    EXPECT_TRUE(md.out.ends_with("\n\n> " + c.message + "\n" + why)) << md.out;
    args.back() = "--handout=latex";
    const Output tex = run_to_end(c.name, args);
    EXPECT_EQ(tex.status, 1);
    const std::string tex_why = c.why.empty() ? "" : "\n\\noindent " + c.why + "\n";
    EXPECT_TRUE(tex.out.ends_with("\n\\begin{quote}\\itshape\n" + c.message + "\n\\end{quote}\n" + tex_why +
                                  "\n\\end{document}\n"))
        << tex.out;
    EXPECT_EQ(count(tex.out, "\\begin{screen}"), count(tex.out, "\\end{screen}"));
    if (!c.why.empty()) {
        EXPECT_EQ(count(md.out, c.why), 1);
        EXPECT_EQ(count(tex.out, c.why), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Stops, ::testing::ValuesIn(stops()),
                         [](const auto& info) { return info.param.label; });

// ---------------------------------------------------------------- the command and the options

// Without --seed the handout names the clock's seed, which shows the same
// demonstration again; the size it names is the one the program used.
TEST(HandoutCommand, NamesTheClocksSeedAndTheSizeUsed) {
    if (!runner::clock_seeding_available()) GTEST_SKIP() << "the clock cannot be fixed under a launcher";
    struct Case {
        std::string_view name;
        std::vector<std::string> args;
        std::string command;
    };
    const Case cases[] = {
        {"flpsz", {"--handout", "3"}, "flpsz --seed 1700000000 3"},
        {"flpsz", {"--handout", "9"}, "flpsz --seed 1700000000 4"},       // clamped
        {"flpsz", {"--handout", "abc"}, "flpsz --seed 1700000000"},      // no size: drawn
        {"flpsz", {"--handout", "2", "3"}, "flpsz --seed 1700000000"},   // two numbers: drawn
        {"nulaz", {"--handout", "2", "-1"}, "nulaz --seed 1700000000 2 1"},
        {"nulmq", {"--handout", "--", "-3"}, "nulmq --seed 1700000000 1"},
        {"flpkq", {"--handout", "--scalar", "4/6", "2"}, "flpkq --seed 1700000000 --scalar 4/6 2"},
        {"flpkq", {"--handout", "--scalar", "3/1", "--matrix", "A=1/2 3/1; +4 -0"},
         "flpkq --scalar 3 --matrix \"A=1/2 3; 4 -0\""},
        {"flpsz", {"--handout", "--matrix", "A=1 2;3 4", "--matrix", "B=5 6; 7 8", "2"},
         "flpsz --matrix \"A=1 2; 3 4\" --matrix \"B=5 6; 7 8\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Result r = run(c.name, c.args, "", 1700000000, runner::default_limit, runner::seeding::clock);
        EXPECT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(lines(r.out)[1], c.command);
    }
}

// Long commands break into lines of at most 64 characters in LaTeX, which a
// shell joins again, inside the quotes too.
TEST(HandoutCommand, BreaksLongCommandsInLatexAsAShellJoinsThem) {
    const std::string big = "-9007199254740991/9007199254740991";
    std::string a = "A=";
    for (int i = 0; i < 9; ++i) a += (i == 0 ? "" : i % 3 == 0 ? "; " : " ") + big;
    const std::vector<std::string> args{"--matrix", a, "--matrix", "B=1 0 0; 0 1 0; 0 0 1", "--handout=latex"};
    const Output tex = run_to_end("flpsq", args);
    const Output text = run_to_end("flpsq", {"--matrix", a, "--matrix", "B=1 0 0; 0 1 0; 0 0 1", "--handout"});
    const auto from = tex.out.find("\\begin{verbatim}\n") + 17;
    const std::string verbatim = tex.out.substr(from, tex.out.find("\n\\end{verbatim}") - from);
    EXPECT_GT(lines(verbatim).size(), 4u);
    for (const auto& line : lines(verbatim)) EXPECT_LE(line.size(), 64u) << line;
    EXPECT_EQ(command_words(verbatim), command_words(lines(text.out)[1]));
    // And the program reads the broken lines as the whole command.
    auto joined = command_words(verbatim);
    joined.erase(joined.begin());
    runner::launch how;
    how.program = "flpsq";
    how.args = joined;
    how.args.push_back("--handout");
    EXPECT_EQ(runner::run(how).out, text.out);
}

struct UsageCase {
    std::string label;
    std::vector<std::string> args;
    std::string message;  // after "NAME: "
};

class HandoutUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(HandoutUsage, IsAUsageError) {
    const UsageCase& c = GetParam();
    EXPECT_TRUE(refused(run("flpsz", c.args, returns(program("flpsz")), 3), "flpsz", c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandoutUsage,
    ::testing::Values(
        UsageCase{"unknown_format", {"--handout=pdf"}, "option '--handout': invalid format 'pdf' (text, markdown or latex)"},
        UsageCase{"empty_format", {"--handout="}, "option '--handout': invalid format '' (text, markdown or latex)"},
        UsageCase{"format_case", {"--handout=LaTeX"}, "option '--handout': invalid format 'LaTeX' (text, markdown or latex)"},
        UsageCase{"count_zero", {"--handout", "--count", "0"}, "option '--count': invalid count '0' (a whole number from 1 to 100)"},
        UsageCase{"count_above", {"--handout", "--count=101"}, "option '--count': invalid count '101' (a whole number from 1 to 100)"},
        UsageCase{"count_word", {"--handout", "--count", "two"}, "option '--count': invalid count 'two' (a whole number from 1 to 100)"},
        UsageCase{"count_negative", {"--handout", "--count", "-1"}, "option '--count': invalid count '-1' (a whole number from 1 to 100)"},
        UsageCase{"count_without_value", {"--handout", "--count"}, "option '--count' requires an argument"},
        UsageCase{"count_alone", {"--count", "2"}, "option '--count' works only with --handout or --worksheet"}),
    [](const auto& info) { return info.param.label; });

// The format only in the "=" form, as getopt_long reads an optional
// argument: "--handout latex" is a text handout and the word a size
// argument, here one that is no number.
TEST(HandoutOptions, TakeTheFormatOnlyAfterEquals) {
    const Result spaced = run("flpsz", {"--handout", "latex"}, "", 4);
    const Result plain = run("flpsz", {"--handout", "abc"}, "", 4);
    EXPECT_EQ(spaced.status, 0) << describe(spaced);
    EXPECT_EQ(spaced.out, plain.out);
    EXPECT_TRUE(spaced.out.starts_with(statement_of(program("flpsz")) + "\nflpsz --seed 4\n"));
    // Standard error says what became of the word.
    EXPECT_EQ(spaced.err, "flpsz: 'latex' is not a size; each demonstration draws its own size; "
                          "write --handout=latex\n");
    EXPECT_EQ(plain.err, "flpsz: 'abc' is not a size; each demonstration draws its own size\n");
    // Abbreviated: --ha, --hand=l, --c.
    EXPECT_EQ(run_to_end("flpsz", {"--ha", "3"}, 4).out, run_to_end("flpsz", {"--handout", "3"}, 4).out);
    EXPECT_EQ(run_to_end("flpsz", {"--hand=l", "3"}, 4).status, 2);
    EXPECT_EQ(run_to_end("flpsz", {"--hand=latex", "--c", "2", "3"}, 4).out,
              run_to_end("flpsz", {"--handout=latex", "--count", "2", "3"}, 4).out);
}

// Standard output that cannot be written: one line on standard error, status 1.
TEST(HandoutOptions, ReportAnUnwritableOutput) {
    runner::launch how;
    how.program = "flpsz";
    how.args = {"--handout=latex", "--count", "3"};
    how.seed = 9;
    how.out = runner::output::full;
    const Result r = runner::run(how);
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_EQ(r.err, "flpsz: cannot write standard output\n");
}

}  // namespace
}  // namespace e2e
