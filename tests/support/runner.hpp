#pragma once
// Runs a program of the build, any executable, or a function of the test in a
// forked child, as a child process, under a wrapper command if one is given:
// its standard input given as bytes, endless, typed by hand, a descriptor of
// the test's, or closed; its standard output captured, unwritable
// (/dev/full), a pipe whose reader goes away after some bytes, or a
// descriptor of the test's. Every run has a deadline of its own: a child still
// running then is killed and the run reported as timed out.
//
// The environment can point the runner elsewhere:
//   RATMAT_BIN_DIR      the folder of the programs (default: this build's)
//   RATMAT_EXE_SUFFIX   appended to a program's name, e.g. ".exe"
//   RATMAT_RUNNER       a launcher put before every program, e.g. "wine64"
//   RATMAT_TIME_SCALE   a factor for every deadline (the build sets one for
//                       the sanitizers)

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

using namespace std::chrono_literals;

// The programs of the build, in the build's order.
const std::vector<std::string>& programs();

// The path a program of the build is started from.
std::string program_path(std::string_view name);

// A time limit scaled for the build and the launcher.
std::chrono::milliseconds scaled(std::chrono::milliseconds limit);

// The default deadline of a run, before scaling.
inline constexpr std::chrono::milliseconds default_limit = 5s;

enum class output { captured, full, closed_after, given };

// A standard stream the child starts without.
inline constexpr int closed_stream = -1;

// How a seed reaches the program: as its --seed option, or as the calendar
// time through a preloaded stand-in for time() (not under a launcher).
enum class seeding { option, clock };

// True where the clock can be fixed: no launcher stands between.
bool clock_seeding_available();

struct launch {
    std::string program;         // a program of the build, or a path with a '/'
    // A command the program runs under, e.g. {"stdbuf", "-oL"}; its first
    // word is found on PATH. (Not with body.)
    std::vector<std::string> wrapper;
    // In place of a program: run in a forked child of the test, which then
    // exits with status 0 as exit() does (streams flushed, handlers run).
    std::function<void()> body;
    std::vector<std::string> args;
    std::string input;           // standard input, ending after its last byte
    bool endless_input = false;  // /dev/zero in place of input
    // In place of input: this descriptor of the test's, or closed_stream.
    std::optional<int> input_fd;
    output out = output::captured;
    int output_fd = closed_stream;  // with output::given: the test's descriptor
    std::size_t close_after = 0;  // with output::closed_after: bytes read first
    bool ignore_sigpipe = false;  // the child starts with SIGPIPE ignored
    std::optional<long> seed;     // none: the program sees the real clock
    seeding seed_by = seeding::option;
    std::chrono::milliseconds limit = default_limit;  // scaled before use
    std::size_t output_cap = 256u << 20;  // more is taken as endless output
};

struct result {
    std::string out;
    std::string err;
    int status = -1;         // exit status, -1 when the child did not exit
    int signal = 0;          // the signal that ended it, if one did
    bool timed_out = false;  // killed at its deadline
    bool runaway = false;    // killed for printing without end
    // One line for a failure message: status, signal, kill, output size, stderr.
    std::string describe() const;
};

// Runs the child to its end or its deadline.
result run(const launch& how);

// A running child fed by hand; standard error goes to the same pipe as
// standard output. The launch's input, endless_input and out are not used.
// The destructor kills a child still running.
class session {
public:
    explicit session(const launch& how);
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits until the output so far ends with tail; false after the limit.
    bool await_tail(std::string_view tail, std::chrono::milliseconds limit = default_limit);
    // Waits until at least size bytes have come; false after the limit or at
    // the end of output.
    bool await_size(std::size_t size, std::chrono::milliseconds limit = default_limit);
    // True when nothing more was printed during the interval and the child
    // has not ended.
    bool quiet_for(std::chrono::milliseconds interval);
    void send(std::string_view bytes);
    void close_input();
    // The exit status once the child ends, -1 after the limit or when a signal
    // ended it.
    int await_exit(std::chrono::milliseconds limit = default_limit);
    const std::string& output() const { return out_; }

private:
    bool pump(std::chrono::milliseconds wait);
    bool reap();
    int pid_ = -1;
    int in_ = -1;
    int out_fd_ = -1;
    std::string out_;
    bool ended_ = false;
    int status_ = -1;
};

}  // namespace runner
