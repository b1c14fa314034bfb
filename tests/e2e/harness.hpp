#pragma once
// Runs a built program as a child process with a fixed calendar time, feeding
// it standard input and capturing what it prints.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

struct Result {
    std::string out;
    std::string err;
    int status = -1;        // exit status, or -1 when the child did not exit
    int signal = 0;         // the signal that ended the child, if any
    bool timed_out = false; // killed after the time limit
    bool runaway = false;   // killed for printing without end
};

// Path of the program in the build's bin folder.
std::string program_path(std::string_view name);

// Runs the program to its end with the whole input available at once; the
// input ends after its last byte.
Result run(std::string_view name, const std::vector<std::string>& args,
           std::string_view input, long seed,
           std::chrono::milliseconds limit = 20s);

// One line for a failure message: status, signal, timeout, stderr.
std::string describe(const Result& result);

// A running program fed by hand, for behaviour that depends on what the
// program has been given so far.
class Session {
public:
    Session(std::string_view name, const std::vector<std::string>& args, long seed);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Waits until the output so far ends with tail; false after the limit.
    bool await_tail(std::string_view tail, std::chrono::milliseconds limit = 10s);
    // True when nothing more was printed during the interval and the program
    // has not ended.
    bool quiet_for(std::chrono::milliseconds interval);
    void send(std::string_view bytes);
    void close_input();
    // The exit status once the program ends, -1 after the limit.
    int await_exit(std::chrono::milliseconds limit = 10s);
    const std::string& output() const { return out_; }

private:
    bool pump(std::chrono::milliseconds wait);
    int pid_ = -1;
    int in_ = -1;
    int out_fd_ = -1;
    std::string out_;
    bool ended_ = false;
    int status_ = -1;
};

}  // namespace e2e
