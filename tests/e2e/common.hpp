#pragma once
// What the end-to-end tests share: running a program beside its model and
// comparing the two.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness.hpp"
#include "model.hpp"
#include "transcript.hpp"

namespace e2e {

// The programs' names, for tests of every program, and their names as test names.
std::vector<std::string> program_names();
std::string program_name(const ::testing::TestParamInfo<std::string>& info);

// The identity as --help, the manual and the handouts write it.
std::string statement_of(const Program& p);

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(std::string_view text);

// The words of a command as a shell reads them: blanks outside double quotes
// separate them, a backslash and a line break join two lines. Runs of blanks
// inside quotes count as one, as --matrix reads them.
std::vector<std::string> command_words(std::string_view command);

// A run with standard input open and empty, to its end: standard output and
// error, and the exit status.
struct Output {
    std::string out;
    int status = -1;
};
// A read would wait until the deadline, and the run would fail. With a
// seed, the run takes --seed.
Output run_to_end(std::string_view name, const std::vector<std::string>& args,
                  std::optional<long> seed = std::nullopt);

// Equal bytes, or the place of the first difference with some context.
::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual);

// A usage error of the program named: status 2, nothing on standard output,
// and on standard error the two lines: "NAME: " and the message, then the
// line that points to --help.
::testing::AssertionResult refused(const Result& r, std::string_view name, std::string_view message);

// A run of the program and what the model says it should have done.
struct Checked {
    Result actual;
    Expected expected;
    bool help_ok = false;  // the help screen fitted the tables around its own two lines
    const Program* prog = nullptr;

    // The actual run matched the model byte for byte, with its exit status.
    ::testing::AssertionResult matches() const;
};

Checked check(std::string_view name, const std::vector<std::string>& args, long seed,
              std::string_view input);

// Input that passes the help screen and every pause of `cycles` demonstrations,
// each stop prompt but the last answered with Return, the last with X.
std::string returns(const Program& p, int cycles = 1);

// The first seed from `from` on whose model run `accept` holds, or -1.
template <class Accept>
long seed_where(std::string_view name, const std::vector<std::string>& args,
                std::string_view input, Accept accept, long from = 1, long to = 200000) {
    const Program& p = program(name);
    for (long seed = from; seed <= to; ++seed)
        if (accept(simulate(p, args, seed, input, HelpLines{}))) return seed;
    return -1;
}

}  // namespace e2e
