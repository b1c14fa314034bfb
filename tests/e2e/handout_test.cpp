// Handouts: --handout[=FORMAT] and --count N write the demonstrations to
// standard output as text, Markdown or LaTeX, without the help screen, the
// clears and the pauses, and read nothing. Each begins with the command that
// shows the same demonstrations on the console.

#include <optional>
#include <string>

#include "common.hpp"

namespace e2e {
namespace {

// ---------------------------------------------------------------- running

struct Handout {
    std::string out;  // standard output and standard error
    int status = -1;
};

// A handout run with standard input open and empty: a read would wait
// until the deadline, and the run would fail.
Handout handout(std::string_view name, const std::vector<std::string>& args, std::optional<long> seed,
                runner::seeding by = runner::seeding::option) {
    runner::launch how;
    how.program = std::string(name);
    how.args = args;
    how.seed = seed;
    how.seed_by = by;
    runner::session s(how);
    Handout h;
    h.status = s.await_exit();
    h.out = s.output();
    return h;
}

// The words of a command as a shell reads them: blanks outside double
// quotes separate them, a backslash and a line break join two lines. Runs
// of blanks inside quotes count as one, as --matrix reads them.
std::vector<std::string> words(std::string_view command) {
    std::vector<std::string> w;
    std::string word;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '\\' && i + 1 < command.size() && command[i + 1] == '\n') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\n') && !quoted) {
            if (any) w.push_back(word);
            word.clear();
            any = false;
        } else if (c == ' ' && !word.empty() && word.back() == ' ') {
        } else {
            word += c;
            any = true;
        }
    }
    if (any) w.push_back(word);
    return w;
}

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
        const Handout h = handout(p.name, with_handout(c, ""), c.seed);
        ASSERT_NE(h.status, -1) << "no end: the handout read its input, or ran on";
        EXPECT_EQ(handout(p.name, with_handout(c, "text"), c.seed).out, h.out);
        const auto top = lines(h.out);
        ASSERT_GE(top.size(), 2u);
        EXPECT_EQ(top[0], statement_of(p));
        const auto command = words(top[1]);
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

// A console entry as a document writes it: whole numbers where the program
// takes whole numbers, fractions with the sign in front of the fraction in
// LaTeX.
std::string document_entry(const Program& p, const std::string& shown, bool latex) {
    const auto slash = shown.find('/');
    if (slash == std::string::npos) return shown;
    const std::string n = shown.substr(0, slash), d = shown.substr(slash + 1);
    if (!p.fraction_entries && d == "1") return n;
    if (!latex) return shown;
    const bool negative = n[0] == '-';
    return std::string(negative ? "-" : "") + "\\frac{" + n.substr(negative ? 1 : 0) + "}{" + d + "}";
}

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

struct Matrix {
    std::string label;
    std::vector<std::vector<std::string>> rows;
};

// The labelled matrices of the console's screens, and k, in the order
// shown, as a document should write them.
std::vector<Matrix> expected_matrices(const Program& p, const std::string& text, bool latex) {
    std::vector<Matrix> v;
    for (const Shown& s : parse(text)) {
        if (s.rows.empty() && s.label.ends_with(" k :")) {
            v.push_back({"k", {{document_entry(p, s.label.substr(0, s.label.find(' ')), latex)}}});
            continue;
        }
        if (s.rows.empty()) continue;
        Matrix m{document_label(s.label), {}};
        for (const auto& row : s.rows) {
            m.rows.emplace_back();
            for (const auto& e : row) m.rows.back().push_back(document_entry(p, e, latex));
        }
        v.push_back(std::move(m));
    }
    return v;
}

std::string unescaped(std::string_view s) {
    std::string u;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        u += s[i];
    }
    return u;
}

// Cells of a table line "| a | b |", or nothing when it is not one.
std::optional<std::vector<std::string>> cells(std::string_view line) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return std::nullopt;
    std::vector<std::string> v;
    for (std::size_t at = 1; at < line.size();) {
        const std::size_t end = line.find('|', at);
        std::string cell(line.substr(at, end - at));
        while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
        v.push_back(cell);
        at = end + 1;
    }
    return v;
}

struct Headings {
    int demonstrations = 0;
    int screens = 0;
};

// Reads a Markdown handout: its headings, its labelled tables, each well
// formed (a heading row of empty cells, a row of right-aligned delimiters,
// every row as wide); a fault fails the test.
std::vector<Matrix> markdown_matrices(const std::vector<std::string>& md, int count, Headings& h) {
    std::vector<Matrix> v;
    const std::string screen = count == 1 ? "## Screen " : "### Screen ";
    for (std::size_t i = 0; i < md.size(); ++i) {
        const std::string& line = md[i];
        if (line.starts_with("## Demonstration ")) {
            EXPECT_GT(count, 1);
            EXPECT_EQ(line, "## Demonstration " + std::to_string(++h.demonstrations));
            h.screens = 0;
        } else if (line.starts_with(screen)) {
            EXPECT_EQ(line, screen + std::to_string(++h.screens));
        } else if (line.starts_with("|")) {
            ADD_FAILURE() << "a table without its label at line " << i + 1;
        } else if (line.starts_with("**k :** ")) {
            v.push_back({"k", {{line.substr(8)}}});
        } else if (line.starts_with("**") && line.ends_with("**") && line.size() > 4) {
            const std::string label = unescaped(line.substr(2, line.size() - 4));
            EXPECT_TRUE(i + 3 < md.size() && md[i + 1].empty()) << "no table after " << line;
            if (i + 3 >= md.size()) break;
            const auto heading = cells(md[i + 2]), delimiters = cells(md[i + 3]);
            EXPECT_TRUE(heading && delimiters) << md[i + 2] << "\n" << md[i + 3];
            if (!heading || !delimiters) continue;
            EXPECT_EQ(heading->size(), delimiters->size());
            for (const auto& c : *heading) EXPECT_EQ(c, "");
            for (const auto& c : *delimiters) EXPECT_EQ(c, "--:");
            Matrix m{label, {}};
            std::size_t j = i + 4;
            for (; j < md.size() && !md[j].empty(); ++j) {
                const auto row = cells(md[j]);
                EXPECT_TRUE(row && row->size() == heading->size()) << "a row of another width: " << md[j];
                if (row) m.rows.push_back(*row);
            }
            EXPECT_FALSE(m.rows.empty());
            v.push_back(std::move(m));
            i = j;
        } else if (!line.empty() && !line.starts_with("> ") && line != "```" && !line.starts_with("# ") && i != 3) {
            ADD_FAILURE() << "unexpected line " << i + 1 << ": " << line;
        }
    }
    return v;
}

// Reads a LaTeX handout's labelled matrices: "\noindent LABEL", then a
// pmatrix of rows "a & b \\".
std::vector<Matrix> latex_matrices(const std::vector<std::string>& tex, Headings& h, int count) {
    std::vector<Matrix> v;
    for (std::size_t i = 0; i < tex.size(); ++i) {
        const std::string& line = tex[i];
        if (line.starts_with("\\section*{Demonstration ")) {
            EXPECT_GT(count, 1);
            EXPECT_EQ(line, "\\section*{Demonstration " + std::to_string(++h.demonstrations) + "}");
            h.screens = 0;
        } else if (line.starts_with("\\subsection*{Screen ")) {
            EXPECT_EQ(line, "\\subsection*{Screen " + std::to_string(++h.screens) + "}");
        } else if (line.starts_with("\\noindent k : $") && line.ends_with("$")) {
            v.push_back({"k", {{line.substr(15, line.size() - 16)}}});
        } else if (line.starts_with("\\noindent ") && i + 2 < tex.size() && tex[i + 1] == "\\begin{center}") {
            EXPECT_EQ(tex[i + 2], "\\fitmatrix{\\begin{pmatrix}");
            Matrix m{line.substr(10), {}};
            std::size_t j = i + 3;
            for (; j < tex.size() && tex[j] != "\\end{pmatrix}}"; ++j) {
                std::string row = tex[j];
                const bool last = !row.ends_with(" \\\\");
                if (!last) row.resize(row.size() - 3);
                m.rows.emplace_back();
                for (std::size_t at = 0;;) {
                    const std::size_t amp = row.find(" & ", at);
                    m.rows.back().push_back(row.substr(at, amp - at));
                    if (amp == std::string::npos) break;
                    at = amp + 3;
                }
                EXPECT_EQ(last, j + 1 < tex.size() && tex[j + 1] == "\\end{pmatrix}}") << "row " << tex[j];
            }
            EXPECT_TRUE(j + 1 < tex.size() && tex[j + 1] == "\\end{center}");
            v.push_back(std::move(m));
            i = j + 1;
        }
    }
    return v;
}

void expect_same(const std::vector<Matrix>& expected, const std::vector<Matrix>& actual) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].label, expected[i].label) << "matrix " << i;
        EXPECT_EQ(actual[i].rows, expected[i].rows) << "matrix " << i << ", " << expected[i].label;
    }
}

// The text handout of a case and its document in a format, which the
// format's other name gives alike, ended with the text's status.
std::pair<Handout, Handout> text_and(const Program& p, const Case& c, std::string_view format,
                                     std::string_view other_name) {
    Handout text = handout(p.name, with_handout(c, "text"), c.seed);
    Handout doc = handout(p.name, with_handout(c, format), c.seed);
    EXPECT_NE(doc.status, -1) << "no end: the handout read its input, or ran on";
    EXPECT_EQ(handout(p.name, with_handout(c, other_name), c.seed).out, doc.out);
    EXPECT_EQ(doc.status, text.status);
    return {text, doc};
}

// A heading for the identity, the command in a code block, a section per
// screen, each labelled matrix a well-formed table of the entries the console
// shows.
TEST_P(Handouts, MarkdownHasASectionPerScreenAndATablePerMatrix) {
    const Program& p = program(GetParam());
    for (const Case& c : cases_of(p)) {
        SCOPED_TRACE(describe_case(c));
        const auto [text, md] = text_and(p, c, "markdown", "md");
        const auto top = lines(text.out);
        const auto doc = lines(md.out);
        ASSERT_GE(doc.size(), 5u);
        EXPECT_EQ(doc[0], "# " + statement_of(p));
        EXPECT_EQ(doc[1], "");
        EXPECT_EQ(doc[2], "```");
        EXPECT_EQ(doc[3], top[1]);
        EXPECT_EQ(doc[4], "```");
        EXPECT_TRUE(md.out.ends_with("\n") && !md.out.ends_with("\n\n"));
        Headings h;
        expect_same(expected_matrices(p, text.out, false), markdown_matrices(doc, c.count, h));
        int separators = 0;
        screens_of_handout(text.out, separators);
        EXPECT_EQ(h.demonstrations, c.count == 1 ? 0 : (separators - 1) / p.screens() + 1);
        if (text.status == 0) {
            EXPECT_EQ(h.screens, p.screens());
        }
    }
}

// A complete article with amsmath, the identity as its title, the command
// verbatim, a subsection per screen, each labelled matrix a pmatrix of the
// entries the console shows.
TEST_P(Handouts, LatexIsACompleteArticleWithAMatrixPerLabel) {
    const Program& p = program(GetParam());
    for (const Case& c : cases_of(p)) {
        SCOPED_TRACE(describe_case(c));
        const auto [text, tex] = text_and(p, c, "latex", "tex");
        const auto doc = lines(tex.out);
        EXPECT_TRUE(tex.out.starts_with("\\documentclass{article}\n\\usepackage{amsmath}\n"));
        EXPECT_TRUE(tex.out.ends_with("\n\\end{document}\n"));
        EXPECT_EQ(count(tex.out, "\\end{document}"), 1);
        EXPECT_EQ(count(tex.out, "\\title{" + statement_of(p) + "}\n"), 1);
        for (const char* env : {"document", "verbatim", "center", "pmatrix", "quote"})
            EXPECT_EQ(count(tex.out, std::string("\\begin{") + env + "}"), count(tex.out, std::string("\\end{") + env + "}"))
                << env;
        // The command verbatim, its lines joined as a shell joins them.
        const auto from = tex.out.find("\\begin{verbatim}\n") + 17;
        const std::string verbatim = tex.out.substr(from, tex.out.find("\n\\end{verbatim}") - from);
        EXPECT_EQ(words(verbatim), words(lines(text.out)[1]));
        for (const auto& line : lines(verbatim)) EXPECT_LE(line.size(), 64u) << line;
        Headings h;
        expect_same(expected_matrices(p, text.out, true), latex_matrices(doc, h, c.count));
        if (text.status == 0) {
            EXPECT_EQ(h.screens, p.screens());
        }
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
        {"too_large", "flppz", {"--matrix", "A=9007199254740991 1; 1 1", "--matrix", "B=9007199254740991 1; 1 1"},
         too_large, too_large_stop("mulm"), "\n " + too_large + "\n", ""},
    };
}

class Stops : public ::testing::TestWithParam<Stop> {};

// A failure of the library ends every handout with its message, complete,
// with status 1 and nothing read or asked for: the text with the console's
// message, the Markdown with a quote, the LaTeX document with a quote and
// its end. The console shows the same message before its key.
TEST_P(Stops, EndTheHandoutWithTheMessageAndStatusOne) {
    const Stop& c = GetParam();
    const Result console = run(c.name, c.args, returns(program(c.name)), 1);
    EXPECT_EQ(console.status, 1);
    EXPECT_TRUE(console.out.ends_with(c.console)) << console.out;
    std::vector<std::string> args = c.args;
    args.push_back("--handout=text");
    const Handout text = handout(c.name, args, std::nullopt);
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.out.ends_with(c.text)) << text.out;
    EXPECT_EQ(text.out.find("Press a key"), std::string::npos) << text.out;
    args.back() = "--handout=markdown";
    const Handout md = handout(c.name, args, std::nullopt);
    EXPECT_EQ(md.status, 1);
    const std::string why = c.why.empty() ? "" : "\n" + c.why + "\n";
    EXPECT_TRUE(md.out.ends_with("\n\n> " + c.message + "\n" + why)) << md.out;
    args.back() = "--handout=latex";
    const Handout tex = handout(c.name, args, std::nullopt);
    EXPECT_EQ(tex.status, 1);
    const std::string tex_why = c.why.empty() ? "" : "\n\\noindent " + c.why + "\n";
    EXPECT_TRUE(tex.out.ends_with("\n\\begin{quote}\\itshape\n" + c.message + "\n\\end{quote}\n" + tex_why +
                                  "\n\\end{document}\n"))
        << tex.out;
    EXPECT_EQ(count(tex.out, "\\begin{center}"), count(tex.out, "\\end{center}"));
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
    const Handout tex = handout("flpsq", args, std::nullopt);
    const Handout text = handout("flpsq", {"--matrix", a, "--matrix", "B=1 0 0; 0 1 0; 0 0 1", "--handout"},
                                 std::nullopt);
    const auto from = tex.out.find("\\begin{verbatim}\n") + 17;
    const std::string verbatim = tex.out.substr(from, tex.out.find("\n\\end{verbatim}") - from);
    EXPECT_GT(lines(verbatim).size(), 4u);
    for (const auto& line : lines(verbatim)) EXPECT_LE(line.size(), 64u) << line;
    EXPECT_EQ(words(verbatim), words(lines(text.out)[1]));
    // And the program reads the broken lines as the whole command.
    auto joined = words(verbatim);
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
    EXPECT_EQ(handout("flpsz", {"--ha", "3"}, 4).out, handout("flpsz", {"--handout", "3"}, 4).out);
    EXPECT_EQ(handout("flpsz", {"--hand=l", "3"}, 4).status, 2);
    EXPECT_EQ(handout("flpsz", {"--hand=latex", "--c", "2", "3"}, 4).out,
              handout("flpsz", {"--handout=latex", "--count", "2", "3"}, 4).out);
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
