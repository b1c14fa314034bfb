#pragma once
// The end-to-end tests' view of the runner: a program of the build run with
// a seed, fed all its input at once or by hand.

#include <runner.hpp>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

using Result = runner::result;

// Path of the program in the build's bin folder.
inline std::string program_path(std::string_view name) { return runner::program_path(name); }

// Runs the program to its end with the whole input available at once; the
// input ends after its last byte. The seed reaches it as --seed, or with
// runner::seeding::clock as the calendar time.
Result run(std::string_view name, const std::vector<std::string>& args, std::string_view input,
           long seed, std::chrono::milliseconds limit = runner::default_limit,
           runner::seeding by = runner::seeding::option);

// One line for a failure message: status, signal, timeout, stderr.
inline std::string describe(const Result& result) { return result.describe(); }

// A running program fed by hand, for behaviour that depends on what the
// program has been given so far; standard error is part of its output.
class Session : public runner::session {
public:
    Session(std::string_view name, const std::vector<std::string>& args, long seed);
};

}  // namespace e2e
