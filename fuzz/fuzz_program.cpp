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

#include <shell/program.hpp>

#include "support.hpp"

int program_main(int argc, char** argv);  // the shell's main, renamed

namespace {

constexpr std::string_view stop_prompt = "\n Press 'X' Return to stop\n";
constexpr std::size_t input_cap = 240;  // each character passes a pause: enough for many cycles

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t flags = in.byte();
    const bool full = (flags & 1) != 0;
    fuzz::set_time(static_cast<long>(in.word(4)));

    // Up to four arguments of up to 23 characters, any bytes but NUL.
    std::vector<std::string> words{shell::this_program.name};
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

    int returned = -1;
    const fuzz::outcome run = fuzz::guarded(
        [&] { returned = program_main(static_cast<int>(words.size()), argv.data()); },
        {input, full});
    const int status = run.exited ? run.status : returned;

    std::string what = std::string(shell::this_program.name);
    for (std::size_t i = 1; i < words.size(); ++i) what += " \"" + words[i] + "\"";
    what += full ? " >/dev/full" : "";

    if (status != 0 && status != 1)
        fuzz::fault("%s ended with status %d", what.c_str(), status);
    if (run.consumed < 0 || static_cast<std::size_t>(run.consumed) > input.size())
        fuzz::fault("%s: the input position is %ld of %zu", what.c_str(), run.consumed, input.size());

    if (full) {
        // Nothing could be written: the first pause ends the program.
        if (status != 1) fuzz::fault("%s ended with status %d", what.c_str(), status);
        const bool one_line = !run.err.empty() && run.err.find('\n') == run.err.size() - 1;
        if (!one_line) fuzz::fault("%s wrote \"%s\" on standard error, not one line", what.c_str(), run.err.c_str());
        if (run.consumed != 0) fuzz::fault("%s read %ld characters after its output failed", what.c_str(), run.consumed);
        return 0;
    }
    if (!run.err.empty()) fuzz::fault("%s wrote \"%s\" on standard error", what.c_str(), run.err.c_str());

    if (status == 0) {
        // Stopped at the stop prompt, by x, X or the end of input.
        if (run.exited) fuzz::fault("%s called exit(0) in place of returning", what.c_str());
        if (!ends_with(run.out, stop_prompt))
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
    const bool pivot = ends_with(run.out, fuzz::pivot_text);
    const bool too_large = ends_with(run.out, fuzz::too_large_end);
    if (!pivot && !too_large)
        fuzz::fault("%s ended with status 1 without a failure message; its output ends \"%s\"", what.c_str(),
                    run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 200)).c_str());
    return 0;
}
