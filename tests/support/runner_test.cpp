// The runner itself: a child that hangs is killed at its deadline, a reader
// that goes away takes exactly its bytes, a launcher and a wrapper stand
// before the program they start, and the test's own descriptors (or none)
// become the child's standard streams.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runner.hpp"

namespace runner {
namespace {

using steady = std::chrono::steady_clock;

// The slack a busy machine may add to a deadline.
constexpr auto slack = 3s;

TEST(Deadline, KillsARunThatHangs) {
    launch how;
    how.program = "/bin/sleep";
    how.args = {"60"};
    how.limit = 200ms;
    const auto start = steady::now();
    const result r = run(how);
    EXPECT_TRUE(r.timed_out) << r.describe();
    EXPECT_EQ(r.status, -1);
    EXPECT_LT(steady::now() - start, scaled(how.limit) + slack);
}

TEST(Deadline, EndsTheWaitOfASessionThatHangs) {
    launch how;
    how.program = "/bin/sleep";
    how.args = {"60"};
    const auto start = steady::now();
    {
        session s(how);
        ASSERT_TRUE(s.started());
        EXPECT_FALSE(s.await_tail("never", 100ms));
        EXPECT_EQ(s.await_exit(100ms), -1);
    }
    EXPECT_LT(steady::now() - start, scaled(200ms) + slack);
}

TEST(Deadline, KillsAFunctionThatHangs) {
    launch how;
    how.body = [] {
        for (;;) pause();
    };
    how.limit = 200ms;
    const result r = run(how);
    EXPECT_TRUE(r.timed_out) << r.describe();
    EXPECT_EQ(r.status, -1);
}

// A function in a child: its input, its output as it leaves it, its status.
TEST(Function, ReadsItsInputAndEndsAsExitDoes) {
    launch how;
    how.input = "ab";
    how.body = [] {
        std::printf("%c", std::getchar());  // still buffered: exit writes it
        if (std::getchar() == 'b' && std::getchar() == EOF) std::exit(3);
    };
    const result r = run(how);
    EXPECT_EQ(r.status, 3) << r.describe();
    EXPECT_EQ(r.out, "a");
    how.input.clear();
    how.body = [] {};
    EXPECT_EQ(run(how).status, 0);
}

TEST(ClosedOutput, TakesItsBytesThenTheWriterMeetsABrokenPipe) {
    launch how;
    how.program = "/usr/bin/yes";
    how.out = output::closed_after;
    how.close_after = 1000;
    const result r = run(how);
    std::string lines;
    while (lines.size() < how.close_after) lines += "y\n";
    EXPECT_EQ(r.out, lines);
    EXPECT_EQ(r.signal, SIGPIPE) << r.describe();
}

TEST(Launcher, StandsBeforeTheProgram) {
    ASSERT_EQ(setenv("RATMAT_RUNNER", "env RATMAT_MARK=1", 1), 0);
    launch how;
    how.program = programs().front();
    how.args = {"--version"};
    const result through = run(how);
    unsetenv("RATMAT_RUNNER");
    const result direct = run(how);
    EXPECT_EQ(through.status, 0) << through.describe();
    EXPECT_EQ(through.out, direct.out);
    EXPECT_TRUE(through.out.starts_with(programs().front() + " (ratmat) ")) << through.out;
}

TEST(Wrapper, StandsBeforeTheProgram) {
    ASSERT_EQ(setenv("RATMAT_RUNNER", "env RATMAT_LAUNCHED=1", 1), 0);
    launch how;
    how.program = programs().front();
    how.wrapper = {"env", "RATMAT_WRAPPED=1"};
    how.args = {"--version"};
    const result wrapped = run(how);
    unsetenv("RATMAT_RUNNER");
    EXPECT_EQ(wrapped.status, 0) << wrapped.describe();
    EXPECT_TRUE(wrapped.out.starts_with(programs().front() + " (ratmat) ")) << wrapped.out;
    how.program = "/bin/sh";
    how.args = {"-c", "echo \"$RATMAT_WRAPPED\""};
    EXPECT_EQ(run(how).out, "1\n");
}

// Standard streams of the test's: a file as input and as output, and a
// standard input that is closed.
TEST(Descriptors, OfTheTestAndClosedOnes) {
    char in_name[] = "/tmp/ratmat-runner-in.XXXXXX";
    char out_name[] = "/tmp/ratmat-runner-out.XXXXXX";
    const int in = mkstemp(in_name);
    const int out = mkstemp(out_name);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    unlink(in_name);
    unlink(out_name);
    ASSERT_EQ(write(in, "abc", 3), 3);
    lseek(in, 0, SEEK_SET);
    launch how;
    how.program = "/bin/cat";
    how.input_fd = in;
    how.out = output::given;
    how.output_fd = out;
    const result copied = run(how);
    EXPECT_EQ(copied.status, 0) << copied.describe();
    EXPECT_EQ(copied.out, "");
    char back[8] = {};
    EXPECT_EQ(pread(out, back, sizeof back, 0), 3);
    EXPECT_STREQ(back, "abc");
    close(in);
    close(out);

    how.input_fd = closed_stream;
    how.out = output::captured;
    const result none = run(how);
    EXPECT_NE(none.status, 0) << none.describe();
    EXPECT_NE(none.err.find("Bad file descriptor"), std::string::npos) << none.err;
}

// The suites that loop over every program loop over the build's list of the
// programs, each of them built.
TEST(Programs, AreThoseOfTheBuildsList) {
    std::ifstream list(RATMAT_PROGRAM_LIST);
    ASSERT_TRUE(list) << RATMAT_PROGRAM_LIST;
    std::vector<std::string> listed;
    for (std::string name; std::getline(list, name);) listed.push_back(name);
    EXPECT_FALSE(listed.empty());
    EXPECT_EQ(programs(), listed);
    for (const std::string& name : programs())
        EXPECT_EQ(access(program_path(name).c_str(), X_OK), 0) << program_path(name);
}

}  // namespace
}  // namespace runner
