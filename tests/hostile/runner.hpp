#pragma once
// Starts a built program as a child process with a fixed calendar time and
// the standard streams a test chooses: bytes or an endless stream of NULs on
// standard input; standard output captured, unwritable (/dev/full), or a pipe
// whose read end is closed after some bytes.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hostile {

using namespace std::chrono_literals;

enum class output { captured, full, closed_after };

struct launch {
    std::string program;
    std::vector<std::string> args;
    std::string input;          // standard input, ending after its last byte
    bool endless_input = false; // /dev/zero in place of input
    output out = output::captured;
    std::size_t close_after = 0;  // with output::closed_after: bytes read first
    bool ignore_sigpipe = false;  // the child starts with SIGPIPE ignored
    long seed = 1;                // the calendar time the program sees
    std::chrono::milliseconds limit = 60s;
};

struct result {
    std::string out;
    std::string err;
    int status = -1;         // exit status, -1 when the child did not exit
    int signal = 0;          // the signal that ended it, if one did
    bool timed_out = false;  // killed at the time limit
    bool runaway = false;    // killed for printing without end
    std::string describe() const;
};

result run(const launch& how);

// The stop prompt that follows every demonstration.
inline constexpr std::string_view stop_prompt = "\n Press 'X' Return to stop\n";

std::size_t count(std::string_view text, std::string_view what);

// The rows and columns of the first matrix shown in each demonstration of a
// transcript (cut at the stop prompts).
struct shape {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const shape&, const shape&) = default;
};
std::vector<shape> shown_sizes(std::string_view transcript);

}  // namespace hostile
