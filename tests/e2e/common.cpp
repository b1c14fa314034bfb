/*
 * Runs a program and its model on the same arguments, seed and input, and turns a difference
 * between them into a readable gtest failure. check runs the program first, reads the help lines
 * out of its real output and hands them to the simulation; Checked::matches then judges the pair.
 * refused covers runs that must end in a usage error, and run_to_end starts a program without
 * consulting the model. The remaining helpers build input and split texts into lines or words.
 */
#include "common.hpp"

#include <algorithm>

namespace e2e {
namespace {

// Shows a line break as \n, so that a failure message stays on its line and a missing break can be
// seen. Other characters pass through unchanged.
std::string visible(std::string_view s) {
    std::string v;
    for (char c : s) {
        if (c == '\n') v += "\\n";
        else v += c;
    }
    return v;
}

}  // namespace

::testing::AssertionResult refused(const Result& r, std::string_view name, std::string_view message) {
    const std::string n(name);
    // Standard error is compared with this text as a whole, so an extra or missing byte fails, the
    // last line break included.
    const std::string err = n + ": " + std::string(message) + "\nTry '" + n + " --help' for more information.\n";
    if (r.status != 2) return ::testing::AssertionFailure() << "not a usage error: " << r.describe();
    if (!r.out.empty()) return ::testing::AssertionFailure() << "standard output after a usage error: " << r.out;
    if (r.err != err)
        return ::testing::AssertionFailure() << "standard error:\n  " << visible(r.err) << "\nnot:\n  " << visible(err);
    return ::testing::AssertionSuccess();
}

std::vector<std::string> program_names() {
    std::vector<std::string> v;
    for (const auto& p : programs()) v.emplace_back(p.name);
    return v;
}

// gtest takes only letters, digits and underscores in the name of a parameterized test, so a
// program's name must keep to these.
std::string program_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

std::string statement_of(const Program& p) {
    switch (p.identity) {
    case Identity::twice: return "m = transpose(transpose(m))";
    case Identity::sum: return "transpose(A + B) = transpose(A) + transpose(B)";
    case Identity::difference: return "transpose(A - B) = transpose(A) - transpose(B)";
    case Identity::scalar: return "transpose(kA) = k transpose(A)";
    case Identity::product: return "transpose(AB) = transpose(B) transpose(A)";
    case Identity::inverse_transpose: return "Inverse(Transpose(m)) = Transpose(Inverse(m))";
    case Identity::inverse_product: return "invAB = invB invA";
    case Identity::zero_sum: return "A + m0 = m0 + A";
    case Identity::zero_self: return "A - A = 0";
    case Identity::zero_negation: return "m0 - A = -A";
    case Identity::zero_product: return "Am0 = m0A = 0";
    }
    // Reached only when identity matches no case above, as a new enumerator without its own case
    // would.
    return "";
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> v;
    // The <= gives a text that ends in a line break one more, empty line: "a\nb\n" yields "a", "b"
    // and "", and an empty text yields one empty line. After the last line, start becomes size + 1
    // and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        v.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return v;
}

std::vector<std::string> command_words(std::string_view command) {
    std::vector<std::string> w;
    std::string word;
    // any records that a word has begun even if it has no characters yet, so a pair of quotes with
    // nothing between them counts as a word, while a run of blanks adds none.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        // A backslash before anything but a line break falls through to the last branch and is
        // kept as an ordinary character.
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
            // Line breaks inside quotes arrive here too and are kept. The empty branch above drops
            // a blank that follows a blank, so a quoted "A=1   2" becomes the single word A=1 2.
            word += c;
            any = true;
        }
    }
    if (any) w.push_back(word);
    return w;
}

Output run_to_end(std::string_view name, const std::vector<std::string>& args, std::optional<long> seed) {
    runner::launch how;
    how.program = std::string(name);
    how.args = args;
    how.seed = seed;
    runner::session s(how);
    Output o;
    // Waiting comes before reading, so that the output is taken after the program has ended.
    o.status = s.await_exit();
    o.out = s.output();
    return o;
}

::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // Up to 120 bytes of common text are shown: a difference at byte 300 starts the context at
    // 180, one at byte 50 at 0, where an unsigned subtraction would wrap round. If one text is the
    // beginning of the other, at is the shorter length and its next part prints as empty.
    std::size_t from = at > 120 ? at - 120 : 0;
    return ::testing::AssertionFailure()
           << "outputs differ at byte " << at << " (expected " << expected.size()
           << " bytes, got " << actual.size() << ")\n  common: \"" << visible(expected.substr(from, at - from))
           << "\"\n  expected next: \"" << visible(expected.substr(at, 160))
           << "\"\n  actual next:   \"" << visible(actual.substr(at, 160)) << "\"";
}

::testing::AssertionResult Checked::matches() const {
    // The checks run from cause to symptom: a run that was cut short would also differ in its
    // bytes, and that message would hide the reason.
    if (actual.timed_out || actual.runaway || actual.signal != 0)
        return ::testing::AssertionFailure() << describe(actual);
    // When the help screen did not fit, the model ran with default help lines, so expected is no
    // fair measure. The message compares the screen itself instead, which needs prog to be set, as
    // check does.
    if (!help_ok)
        return ::testing::AssertionFailure()
               << "the help screen does not fit the tables: "
               << same_bytes(help_screen(*prog, HelpLines{}), actual.out).message();
    auto bytes = same_bytes(expected.out, actual.out);
    if (!bytes) return bytes;
    if (actual.status != expected.status)
        return ::testing::AssertionFailure() << "exit status " << actual.status << ", expected "
                                             << expected.status << "; " << describe(actual);
    return ::testing::AssertionSuccess();
}

Checked check(std::string_view name, const std::vector<std::string>& args, long seed,
              std::string_view input) {
    const Program& p = program(name);
    // prog keeps the address of the program looked up above, so that object must outlive the
    // result. help_ok starts false and is settled once the output has been read.
    Checked c{run(name, args, input, seed), {}, false, &p};
    auto lines = help_lines(p, c.actual.out);
    c.help_ok = lines.has_value();
    c.expected = simulate(p, args, seed, input, lines.value_or(HelpLines{}));
    return c;
}

std::string returns(const Program& p, int cycles) {
    // The first line break passes the help screen. With two pauses and two cycles the input is six
    // line breaks and then "x\n": one, two pauses, one stop prompt, two pauses, and the final x.
    std::string in(1, '\n');
    for (int i = 0; i < cycles; ++i) {
        in.append(static_cast<std::size_t>(p.pauses()), '\n');
        in += i + 1 < cycles ? "\n" : "x\n";
    }
    return in;
}

}  // namespace e2e
