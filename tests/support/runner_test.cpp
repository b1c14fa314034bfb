// The runner itself: a child that hangs is killed at its deadline, a reader
// that goes away takes exactly its bytes, and a launcher stands before the
// program it starts.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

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

// The suites that loop over every program must not loop over none.
TEST(Programs, AreTheTwentyTwoOfTheBuild) {
    EXPECT_EQ(programs().size(), 22u);
    for (const std::string& name : programs()) EXPECT_FALSE(name.empty());
}

}  // namespace
}  // namespace runner
