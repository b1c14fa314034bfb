// Worksheets: --worksheet and --count N write N exercises, each on its own
// values with the command that shows its demonstration, then the answers.
// Each exercise's matrices and each answer are read back and found, byte for
// byte, in the handout of the exercise's command.

#include <algorithm>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "common.hpp"

namespace e2e {
namespace {

// A labelled matrix as the text shows it: the label's line, then the
// matrix's lines up to its last row; or a k line.
struct Block {
    std::string label;  // trimmed, without " :"
    std::string text;
};

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool row_line(const std::string& line) {
    const std::string t = trim(line);
    if (t.empty()) return false;
    for (char c : t)
        if (!(c == ' ' || c == '-' || c == '/' || c == '|' || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::vector<Block> blocks_of(const std::vector<std::string>& lines) {
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string t = trim(lines[i]);
        if (t.size() < 3 || !t.ends_with(" :")) continue;
        // The label as words: the screens' runs of blanks in it count as one.
        std::string label;
        for (char ch : trim(t.substr(0, t.size() - 2)))
            if (ch != ' ' || label.empty() || label.back() != ' ') label += ch;
        Block b{label, lines[i]};
        std::size_t j = i + 1;
        if (j < lines.size() && trim(lines[j]).empty()) b.text += "\n" + lines[j++];
        std::size_t last = 0;
        for (std::size_t k = j; k < lines.size() && row_line(lines[k]); ++k) last = k;
        for (std::size_t k = j; last != 0 && k <= last; ++k) b.text += "\n" + lines[k];
        if (last != 0) blocks.push_back(b);
    }
    return blocks;
}

// The k line, as the screens show it: the value, then "k :".
bool k_line(const std::string& line) { return line.ends_with("k :") && row_line(line.substr(0, line.size() - 3)); }

struct Exercise {
    std::string command;
    std::vector<std::string> lines;  // after the command
};

struct Sheet {
    std::vector<std::string> head;
    std::vector<Exercise> exercises, answers;
};

Sheet sheet_of(const std::string& text) {
    Sheet s;
    bool in_answers = false;
    std::vector<Exercise>* part = nullptr;
    const std::vector<std::string> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "Answers") {
            in_answers = true;
            part = nullptr;
            continue;
        }
        if (line.rfind("Exercise ", 0) == 0 && i + 1 < lines.size()) {
            part = in_answers ? &s.answers : &s.exercises;
            if (line != "Exercise " + std::to_string(part->size() + 1)) ADD_FAILURE() << "numbered " << line;
            part->push_back({lines[++i], {}});
            continue;
        }
        if (part == nullptr && !in_answers) s.head.push_back(line);
        if (part != nullptr) part->back().lines.push_back(line);
    }
    return s;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// What every block of the handout of a command labels: the matrices the
// screens start from (the table of the identity's inputs and zero matrices)
// and those they compute.
const std::set<std::string> starting = {"A", "B", "m", "m0"};

struct SheetCase {
    std::string program;
    std::vector<std::string> args;  // before --worksheet
    int count;
};

std::vector<SheetCase> sheet_cases() {
    std::vector<SheetCase> v;
    for (const std::string& p : program_names()) {
        const bool rows_cols = p.starts_with("nula") || p.starts_with("nuls") || p.starts_with("nuln");
        v.push_back({p, {"--seed", "7"}, 3});
        v.push_back({p, rows_cols ? std::vector<std::string>{"--seed", "1000", "2", "3"}
                                  : std::vector<std::string>{"--seed", "1000", "3"},
                     4});
        v.push_back({p, {"--seed", "12"}, 1});
    }
    for (const char* p : {"flprcpz", "rcpprq"}) v.push_back({p, {"--seed", "5", "--steps", "2"}, 2});
    v.push_back({"flpkq", {"--seed", "3", "--matrix", "A=1/2 -3; 0 5/4"}, 3});  // k drawn, A given
    return v;
}

class Worksheets : public ::testing::TestWithParam<SheetCase> {};

TEST_P(Worksheets, ExercisesAndAnswersAreThoseOfTheirDemonstrations) {
    const SheetCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--worksheet", "--count", std::to_string(c.count)});
    const Output w = run_to_end(c.program, args);
    ASSERT_EQ(w.status, 0) << w.out;
    const Sheet s = sheet_of(w.out);
    ASSERT_EQ(s.exercises.size(), static_cast<std::size_t>(c.count)) << w.out;
    ASSERT_EQ(s.answers.size(), s.exercises.size());
    std::set<std::string> different;
    for (std::size_t n = 0; n < s.exercises.size(); ++n) {
        const Exercise& e = s.exercises[n];
        const Exercise& a = s.answers[n];
        EXPECT_EQ(a.command, e.command) << "exercise " << n + 1;
        std::vector<std::string> words = command_words(e.command);
        ASSERT_FALSE(words.empty());
        const std::string program = words.front();
        words.erase(words.begin());
        words.emplace_back("--handout");
        const Output h = run_to_end(program, words);
        ASSERT_EQ(h.status, 0) << e.command << "\n" << h.out;
        const std::vector<Block> demonstrated = blocks_of(lines_of(h.out));

        // The exercise: the matrices the identity starts from, as the
        // handout shows them, and none that it computes.
        const std::vector<Block> given = blocks_of(e.lines);
        ASSERT_FALSE(given.empty()) << joined(e.lines);
        for (const Block& b : given) {
            EXPECT_TRUE(starting.contains(b.label)) << e.command << ": the sheet shows " << b.label;
            EXPECT_NE(h.out.find(b.text), std::string::npos) << e.command << ": " << b.text;
        }
        for (const std::string& line : e.lines)
            if (k_line(line)) {
                EXPECT_NE(h.out.find(line), std::string::npos) << line;
            }
        const std::string exercise_text = joined(e.lines);
        for (const Block& b : demonstrated)
            if (!starting.contains(b.label)) {
                EXPECT_EQ(exercise_text.find(b.text), std::string::npos) << b.label;
            }
        // It asks for each matrix the identity's screens compute, with its shape.
        std::string identity_screens;
        bool identity = false;
        for (const std::string& line : lines_of(h.out)) {
            if (line.rfind("-- ", 0) == 0) identity = line.find("orking of ") == std::string::npos;
            if (identity) identity_screens += line + "\n";
        }
        for (const Block& b : blocks_of(lines_of(identity_screens))) {
            if (starting.contains(b.label)) continue;
            bool asked = false;
            for (const std::string& line : e.lines) asked = asked || line.rfind("   " + b.label + ", a ", 0) == 0;
            EXPECT_TRUE(asked) << e.command << ": " << b.label;
        }

        // The answers: every block is the handout's, byte for byte, and every
        // matrix the identity's screens compute is there.
        const std::vector<Block> answered = blocks_of(a.lines);
        for (const Block& b : answered) EXPECT_NE(h.out.find(b.text), std::string::npos) << e.command << ": " << b.text;
        std::set<std::string> labels;
        for (const Block& b : answered) labels.insert(b.label);
        for (const Block& b : blocks_of(lines_of(identity_screens)))
            if (!starting.contains(b.label)) {
                EXPECT_TRUE(labels.contains(b.label)) << e.command << ": " << b.label;
            }

        std::vector<std::string> values;
        for (const Block& b : given) values.push_back(b.text);
        for (const std::string& line : e.lines)
            if (k_line(line)) values.push_back(line);
        different.insert(joined(values));
    }
    const bool all_given = c.args.size() > 2 && c.args[2] == "--matrix" && !c.program.starts_with("flpk");
    if (!all_given) {
        EXPECT_EQ(different.size(), s.exercises.size()) << "exercises alike";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Worksheets, ::testing::ValuesIn(sheet_cases()), [](const auto& info) {
    std::string name = info.param.program + "_" + std::to_string(info.index);
    return name;
});

// The Markdown and LaTeX worksheets: each display of an exercise and of its
// answer is, byte for byte, a display of the handout of the exercise's
// command in the same format; the exercises show only the matrices the
// identity starts from, and ask for the rest; the answers follow them.
struct Display {
    std::string label;  // its maths before " = "
    std::string text;
};

std::vector<Display> displays_of(const std::string& text, bool latex) {
    std::vector<Display> v;
    const std::string open = latex ? "\\shown{" : "$$\n";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        std::size_t end = std::string::npos;
        if (latex) {
            for (const char* close : {"}\n\\shown{", "}\n\\end{screen}"}) end = std::min(end, text.find(close, at));
        } else {
            end = text.find("\n$$", at + open.size());
        }
        if (end == std::string::npos) break;
        const std::string body = text.substr(at + open.size(), end - at - open.size());
        v.push_back({body.substr(0, body.find(" = ")), body});
        at = latex ? end : end + 3;
    }
    return v;
}

const std::set<std::string> starting_maths = {"A", "B", "m", "m_0"};

class DocumentWorksheets : public ::testing::TestWithParam<std::tuple<std::string, std::string, int>> {};

TEST_P(DocumentWorksheets, DisplaysAreThoseOfTheHandouts) {
    const auto& [program, format, count] = GetParam();
    const bool latex = format == "latex";
    // Two worksheets: 2 exercises from seed 21, 3 from seed 5.
    std::vector<std::string> args = {"--seed", count == 2 ? "21" : "5", "--worksheet=" + format, "--count",
                                     std::to_string(count)};
    if (program.starts_with("flprcp") || program.starts_with("rcppr")) args.emplace_back("--steps");
    const Output w = run_to_end(program, args);
    ASSERT_EQ(w.status, 0) << w.out;
    const std::string answers = latex ? "\\newpage\n\\section*{Answers}" : "\n## Answers\n";
    const std::size_t key = w.out.find(answers);
    ASSERT_NE(key, std::string::npos) << w.out;
    // Each exercise's part of the sheet and of the key, by its heading.
    const auto parts = [&](std::size_t from, std::size_t to, const std::string& heading) {
        std::vector<std::string> v;
        for (int n = 1;; ++n) {
            const std::string h = heading + std::to_string(n) + (latex ? "}" : "\n");
            const std::size_t at = w.out.find(h, from);
            if (at == std::string::npos || at >= to) break;
            const std::size_t next = w.out.find(heading + std::to_string(n + 1) + (latex ? "}" : "\n"), at);
            v.push_back(w.out.substr(at, std::min(next, to) - at));
        }
        return v;
    };
    const std::vector<std::string> sheet = parts(0, key, latex ? "\\section*{Exercise " : "\n## Exercise ");
    const std::vector<std::string> keyed = parts(key, w.out.size(), latex ? "\\subsection*{Exercise " : "\n### Exercise ");
    ASSERT_EQ(sheet.size(), static_cast<std::size_t>(count));
    ASSERT_EQ(keyed.size(), static_cast<std::size_t>(count));
    // What the text worksheet asks for, shape by shape, is asked here too:
    // in LaTeX as empty matrices of those shapes.
    std::vector<std::string> text_args = args;
    text_args[2] = "--worksheet";
    const Sheet text = sheet_of(run_to_end(program, text_args).out);
    ASSERT_EQ(text.exercises.size(), static_cast<std::size_t>(count));
    for (std::size_t n = 0; n < sheet.size(); ++n) {
        std::vector<std::string> want, got;
        for (const std::string& line : text.exercises[n].lines)
            if (line.rfind("   ", 0) == 0 && line.ends_with(" matrix")) {
                const std::size_t a = line.rfind(", a ");
                std::string shape = line.substr(a + 4, line.size() - a - 4 - 7);  // "2 x 3"
                want.push_back(shape.replace(shape.find(" x "), 3, latex ? " $\\times$ " : " by "));
            }
        if (latex) {
            for (std::size_t at = sheet[n].find("\\underset{\\text{"); at != std::string::npos;
                 at = sheet[n].find("\\underset{\\text{", at + 1)) {
                const std::size_t from = at + 16;
                got.push_back(sheet[n].substr(from, sheet[n].find("}}", from) - from));
                // Its rows and columns: one & fewer than entries a row.
                const std::string body = sheet[n].substr(at, sheet[n].find("\\end{pmatrix}", at) - at);
                const int rows = static_cast<int>(std::count(body.begin(), body.end(), '\n')) - 1;  // after \begin
                const int cells = static_cast<int>(std::count(body.begin(), body.end(), '&')) + rows;
                EXPECT_EQ(std::to_string(rows) + " $\\times$ " + std::to_string(cells / rows), got.back());
            }
        } else {
            for (const std::string& line : lines_of(sheet[n]))
                if (line.rfind("- $", 0) == 0) got.push_back(line.substr(line.rfind(", a ") + 4, line.size() - line.rfind(", a ") - 4 - 7));
        }
        EXPECT_EQ(got, want) << program << " exercise " << n + 1;
    }
    for (std::size_t n = 0; n < sheet.size(); ++n) {
        // The command, as the exercise writes it.
        const std::size_t open = sheet[n].find(latex ? "\\begin{verbatim}\n" : "```\n");
        ASSERT_NE(open, std::string::npos);
        const std::size_t start = sheet[n].find('\n', open) + 1;
        std::string command = sheet[n].substr(start, sheet[n].find(latex ? "\n\\end{verbatim}" : "\n```", start) - start);
        std::vector<std::string> words = command_words(command);
        const std::string name = words.front();
        words.erase(words.begin());
        words.push_back("--handout=" + format);
        const Output h = run_to_end(name, words);
        ASSERT_EQ(h.status, 0) << command;
        std::set<std::string> computed;
        for (const Display& d : displays_of(h.out, latex))
            if (!starting_maths.contains(d.label) && !d.label.starts_with("k")) computed.insert(d.text);
        for (const Display& d : displays_of(sheet[n], latex)) {
            if (d.text.find("\\room") != std::string::npos) continue;  // an empty matrix, asked for
            EXPECT_NE(h.out.find(d.text), std::string::npos) << command << ": " << d.label;
            EXPECT_TRUE(starting_maths.contains(d.label) || d.label.starts_with("k")) << command << ": " << d.label;
        }
        std::set<std::string> answered;
        for (const Display& d : displays_of(keyed[n], latex)) {
            EXPECT_NE(h.out.find(d.text), std::string::npos) << command << ": " << d.label;
            answered.insert(d.text);
        }
        for (const std::string& c : computed) EXPECT_TRUE(answered.contains(c)) << command << ": " << c.substr(0, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentWorksheets,
                         ::testing::Combine(::testing::ValuesIn(program_names()), ::testing::Values("markdown", "latex"),
                                            ::testing::Values(2, 3)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param) + "_" +
                                    std::to_string(std::get<2>(info.param));
                         });

// A drawn exercise that would stop at a zero pivot is drawn again from the
// next seed: flprcpz --seed 129 3 is singular.
TEST(WorksheetSeeds, AZeroPivotDrawsAgain) {
    ASSERT_EQ(run_to_end("flprcpz", {"--seed", "129", "--handout", "3"}).status, 1);
    const Output w = run_to_end("flprcpz", {"--seed", "129", "--worksheet", "--count", "2", "3"});
    ASSERT_EQ(w.status, 0) << w.out;
    const Sheet s = sheet_of(w.out);
    ASSERT_EQ(s.exercises.size(), 2u);
    EXPECT_EQ(s.exercises[0].command, "flprcpz --seed 130 3");
    EXPECT_EQ(s.exercises[1].command, "flprcpz --seed 131 3");
}

struct Refusal {
    std::string label;
    std::string program;
    std::vector<std::string> args;
    std::string message;
};

class WorksheetRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(WorksheetRefusals, AreUsageErrors) {
    const Refusal& c = GetParam();
    const Output w = run_to_end(c.program, c.args);
    EXPECT_EQ(w.status, 2);
    EXPECT_EQ(w.out, c.program + ": " + c.message + "\nTry '" + c.program + " --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorksheetRefusals,
    ::testing::Values(
        Refusal{"singular_given", "rcpprz", {"--matrix", "A=1 2; 2 4", "--matrix", "B=1 0; 0 1", "--worksheet"},
                "option '--matrix': A has no inverse (its determinant is 0); every exercise of a worksheet must be "
                "one the method shown can do"},
        Refusal{"exchange_given", "flprcpq", {"--matrix", "m=0 1; 1 0", "--worksheet"},
                "option '--matrix': transpose(m) needs a row exchange to be inverted, which the method shown does "
                "not make; every exercise of a worksheet must be one the method shown can do"},
        Refusal{"too_few", "nulsz", {"--seed", "1", "--worksheet", "--count", "30", "1", "1"},
                "option '--count': only 10 different exercises found (asked for 30)"}),
    [](const auto& info) { return info.param.label; });

// The largest count, and nothing read.
TEST(WorksheetCount, OneHundredExercises) {
    const Output w = run_to_end("nulaz", {"--seed", "4", "--worksheet", "--count", "100"});
    ASSERT_EQ(w.status, 0);
    const Sheet s = sheet_of(w.out);
    EXPECT_EQ(s.exercises.size(), 100u);
    EXPECT_EQ(s.answers.size(), 100u);
}

}  // namespace
}  // namespace e2e
