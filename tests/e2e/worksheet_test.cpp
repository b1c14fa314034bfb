// Worksheets: --worksheet and --count N write N exercises, each on its own
// values with the command that shows its demonstration, then the answers.
// Each exercise's matrices and each answer are read back and found, byte for
// byte, in the handout of the exercise's command.

#include <set>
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
