// One program's main on arbitrary standard input and arguments, with a chosen
// calendar time, standard output writable or not. It ends, with status 0 only
// after its stop prompt has read x, X or the end of input, and with status 1
// only on a failure path: the library's, with its message, or when standard
// output could not be written, with one line on standard error. Hangs are
// caught by the fuzzer's time limit, reads and writes out of bounds by the
// sanitizers.

#include <algorithm>
#include <string>
#include <vector>

#include <programs/catalog.hpp>
#include <shell/run.hpp>

#include "support.hpp"

namespace {

const shell::program& program = programs::PROGRAM;
constexpr std::size_t input_cap = 240;  // each character passes a pause: enough for many cycles

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Standard error without its line about size arguments that give no size
// (or give it otherwise than as typed), which may come first.
std::string_view without_size_note(std::string_view err) {
    const std::string prefix = std::string(program.name) + ": ";
    const std::size_t end = err.find('\n');
    if (err.rfind(prefix, 0) != 0 || end == std::string_view::npos) return err;
    const std::string_view line = err.substr(0, end);
    for (std::string_view note : {" is not a size; ", " gives no size; ", " is read as ", " size argument, where ",
                                  " size arguments, where "})
        if (line.find(note) != std::string_view::npos) return err.substr(end + 1);
    return err;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t flags = in.byte();
    const bool full = (flags & 1) != 0;
    fuzz::set_time(static_cast<long>(in.word(4)));

    // Up to four arguments of up to 23 characters, any bytes but NUL.
    std::vector<std::string> words{program.name};
    const int count = in.byte() % 5;
    for (int i = 0; i < count; ++i) {
        std::string w;
        for (int k = in.byte() % 24; k > 0; --k) {
            const char c = static_cast<char>(in.byte());
            w += c == '\0' ? ' ' : c;
        }
        words.push_back(w);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::string_view input = in.rest();
    input = input.substr(0, std::min(input.size(), input_cap));

    // Words that begin with "--" before a "--" of their own are options.
    bool options = false;
    for (std::size_t i = 1; i < words.size() && words[i] != "--"; ++i)
        options = options || words[i].rfind("--", 0) == 0;

    int returned = -1;
    const fuzz::outcome run = fuzz::guarded(
        [&] { returned = shell::run(program, static_cast<int>(words.size()), argv.data()); },
        {input, full});
    const int status = run.exited ? run.status : returned;

    std::string what = std::string(program.name);
    for (std::size_t i = 1; i < words.size(); ++i) what += " \"" + words[i] + "\"";
    what += full ? " >/dev/full" : "";

    // Whatever the arguments hold, what standard error says of them is quoted:
    // lines of printable characters.
    for (char c : run.err)
        if (c != '\n' && (c < ' ' || c > '~'))
            fuzz::fault("%s wrote the byte %d raw on standard error", what.c_str(), static_cast<unsigned char>(c));
    const std::string_view err = without_size_note(run.err);

    if (options && status == 2) {
        // A usage error: its message and the hint on standard error, nothing else.
        if (!run.out.empty()) fuzz::fault("%s wrote on standard output after a usage error", what.c_str());
        if (!ends_with(run.err, " --help' for more information.\n"))
            fuzz::fault("%s: usage error without its hint: \"%s\"", what.c_str(), run.err.c_str());
        if (run.consumed != 0) fuzz::fault("%s read its input after a usage error", what.c_str());
        return 0;
    }
    const bool told = run.out.rfind("Usage: ", 0) == 0 || run.out.rfind(std::string(program.name) + " (ratmat) ", 0) == 0;
    if (options && told && !full) {
        // --help or --version: status 0, no demonstration.
        if (status != 0) fuzz::fault("%s ended with status %d after --help or --version", what.c_str(), status);
        if (run.consumed != 0) fuzz::fault("%s read its input after --help or --version", what.c_str());
        return 0;
    }
    // A handout begins with the identity, a Markdown heading or a LaTeX
    // document, never with the help screen's newline, and reads nothing.
    const bool latex = run.out.rfind("\\documentclass", 0) == 0;
    if (options && !full && !run.out.empty() && run.out[0] != '\n') {
        if (run.consumed != 0) fuzz::fault("%s read %ld characters for a handout", what.c_str(), run.consumed);
        if (status != 0 && status != 1) fuzz::fault("%s ended a handout with status %d", what.c_str(), status);
        if (!err.empty()) fuzz::fault("%s wrote \"%s\" on standard error", what.c_str(), run.err.c_str());
        if (latex && !ends_with(run.out, "\n\\end{document}\n"))
            fuzz::fault("%s left its LaTeX handout without its end", what.c_str());
        // The text ends with the console's message, without its key.
        if (run.out.find("Press a key") != std::string::npos)
            fuzz::fault("%s asks for a key in a handout", what.c_str());
        const bool stopped = ends_with(run.out, "\n You must use another method.\n") ||
                             ends_with(run.out, "() error - value too large for exact arithmetic\n") ||
                             run.out.find("\n> ") != std::string::npos || run.out.find("\\begin{quote}") != std::string::npos;
        if (status == 1 && !stopped)
            fuzz::fault("%s ended a handout with status 1 without a failure message", what.c_str());
        return 0;
    }
    if (status != 0 && status != 1)
        fuzz::fault("%s ended with status %d", what.c_str(), status);
    if (run.consumed < 0 || static_cast<std::size_t>(run.consumed) > input.size())
        fuzz::fault("%s: the input position is %ld of %zu", what.c_str(), run.consumed, input.size());

    if (full) {
        // Nothing could be written: the first pause (or --help) ends the program.
        if (options && status == 2) return 0;
        if (status != 1) fuzz::fault("%s ended with status %d", what.c_str(), status);
        const bool one_line = !err.empty() && err.find('\n') == err.size() - 1;
        if (!one_line) fuzz::fault("%s wrote \"%s\" on standard error, not one line", what.c_str(), run.err.c_str());
        if (run.consumed != 0) fuzz::fault("%s read %ld characters after its output failed", what.c_str(), run.consumed);
        return 0;
    }
    if (!err.empty()) fuzz::fault("%s wrote \"%s\" on standard error", what.c_str(), run.err.c_str());

    if (status == 0) {
        // Stopped at the stop prompt, by x, X or the end of input.
        if (run.exited) fuzz::fault("%s called exit(0) in place of returning", what.c_str());
        if (!ends_with(run.out, oracle::stop_prompt))
            fuzz::fault("%s ended with status 0 without its stop prompt last", what.c_str());
        const auto at = static_cast<std::size_t>(run.consumed);
        const bool ended = at == input.size();
        const bool x = at > 0 && (input[at - 1] == 'x' || input[at - 1] == 'X');
        if (!ended && !x)
            fuzz::fault("%s stopped after reading %zu of %zu characters, the last not x", what.c_str(), at,
                        input.size());
        return 0;
    }
    // Status 1: only the library's failure paths, ending with their press-a-key line.
    const bool pivot = ends_with(run.out, oracle::pivot_stop);
    const bool too_large = ends_with(run.out, oracle::too_large_end);
    if (!pivot && !too_large)
        fuzz::fault("%s ended with status 1 without a failure message; its output ends \"%s\"", what.c_str(),
                    run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 200)).c_str());
    return 0;
}
