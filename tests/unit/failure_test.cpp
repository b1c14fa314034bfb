// The failure paths as the user meets them: the driver runs one failing call
// with a pipe as its standard input; its output must be exactly the message,
// it must wait for a key, and one character (or the end of input) must end it
// with status 1.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace {

const std::string press = "\n Press a key to continue";
const std::string pivot = "\n The value of pivot is 0. \n You must use another method.\n\n Press a key to continue \n";
std::string too_large(const char* routine) {
    return "\n " + std::string(routine) + "() error - value too large for exact arithmetic" + press;
}

struct failure_case {
    const char* name;
    std::string output;
};
void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

// Hang guard only: a driver that has not spoken or ended by then never will.
constexpr int guard_ms = 10000;

class driver {
public:
    explicit driver(const char* name) {
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        char* argv[] = {const_cast<char*>(RATMAT_FAILURE_DRIVER), const_cast<char*>(name), nullptr};
        if (posix_spawn(&pid_, RATMAT_FAILURE_DRIVER, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        keyboard_ = in[1];
        screen_ = out[0];
    }

    ~driver() {
        if (keyboard_ >= 0) close(keyboard_);
        if (screen_ >= 0) close(screen_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }

    // Reads until size bytes have come, the output ends, or timeout_ms pass
    // without output. False on end of output.
    bool read_until(std::size_t size, int timeout_ms) {
        while (output.size() < size) {
            pollfd p{screen_, POLLIN, 0};
            if (poll(&p, 1, timeout_ms) <= 0) return true;
            char buffer[256];
            const ssize_t got = read(screen_, buffer, sizeof buffer);
            if (got <= 0) return false;
            output.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    bool running() {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }

    void type(const char* text) {
        const ssize_t n = write(keyboard_, text, std::char_traits<char>::length(text));
        (void)n;
    }
    void end_input() {
        close(keyboard_);
        keyboard_ = -1;
    }

    // Reads to the end of output and waits for the driver to end; -1 when it
    // does not end within the guard.
    int finish() {
        if (read_until(static_cast<std::size_t>(-1), guard_ms)) return -1;
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string output;

private:
    pid_t pid_ = -1;
    int keyboard_ = -1, screen_ = -1;
    bool reaped_ = false;
};

class FailurePath : public ::testing::TestWithParam<failure_case> {};

TEST_P(FailurePath, ShowsItsMessageWaitsForOneKeyAndEndsWithStatusOne) {
    const auto& c = GetParam();
    driver d(c.name);
    ASSERT_TRUE(d.started());
    d.read_until(c.output.size(), guard_ms);
    ASSERT_EQ(d.output, c.output) << "before the key";
    // Nothing more comes and the driver waits for its key.
    d.read_until(c.output.size() + 1, 200);
    EXPECT_EQ(d.output, c.output) << "output while waiting";
    ASSERT_TRUE(d.running()) << "ended without waiting for a key";
    d.type("k");  // one character, no Return
    EXPECT_EQ(d.finish(), 1);
    EXPECT_EQ(d.output, c.output);
}

TEST_P(FailurePath, EndsWithStatusOneAtEndOfInput) {
    const auto& c = GetParam();
    driver d(c.name);
    ASSERT_TRUE(d.started());
    d.end_input();
    EXPECT_EQ(d.finish(), 1);
    EXPECT_EQ(d.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailurePath,
    ::testing::Values(
        failure_case{"copym", "\n copym() error - matrices different sizes" + press},
        failure_case{"mid", "\n mid() error - matrix must be square" + press},
        failure_case{"addm-rows", "\n addm() error - matrices different sizes" + press},
        failure_case{"addm-width", "\n addm() error - matrices different sizes" + press},
        failure_case{"addm-result-rows", "\n addm() error - matrices different sizes" + press},
        failure_case{"addm-result-width", "\n addm() error - matrices different sizes" + press},
        failure_case{"subm", "\n subm() error - matrices different sizes" + press},
        failure_case{"transpose-dest-rows", "\n transpose() error - dest matrix rows must = source matrix cols" + press},
        failure_case{"transpose-source-rows", "\n transpose() error - source matrix rows must = dest matrix cols" + press},
        failure_case{"pivot-first-column", pivot},
        failure_case{"pivot-singular", pivot},
        failure_case{"pivot-row-exchange", pivot},
        failure_case{"pivot-negative-zero", pivot},
        failure_case{"large-addf", too_large("addf")},
        failure_case{"large-addm", too_large("addm")},
        failure_case{"large-limit", too_large("addm")},
        failure_case{"large-subm", too_large("subm")},
        failure_case{"large-smulm", too_large("smulm")},
        failure_case{"large-mulm-term", too_large("mulm")},
        failure_case{"large-mulm-sum", too_large("mulm")},
        failure_case{"large-elementary", too_large("elimdown")}),
    [](const ::testing::TestParamInfo<failure_case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace
