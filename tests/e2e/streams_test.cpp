// Standard streams that fail: input that cannot be read, and output that
// cannot be written whether the program's stdio buffers it fully, by lines
// (a terminal, stdbuf -oL) or not at all (stdbuf -o0).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "common.hpp"

namespace e2e {
namespace {

// The program run to its end through the runner with the given standard
// input (a descriptor, or closed), standard output (a descriptor, or a pipe
// that the test reads) and wrapper; stderr is always captured. A --seed keeps
// these runs off the clock, so no preload is needed.
struct Streams {
    int in = runner::closed_stream;
    std::optional<int> out;  // none: a pipe that the test reads
    std::vector<std::string> wrapper;  // a command the program runs under, e.g. stdbuf -oL
};

Result spawn_with(std::string_view name, const std::vector<std::string>& args, const Streams& s) {
    runner::launch how;
    how.program = std::string(name);
    how.args = args;
    how.wrapper = s.wrapper;
    how.input_fd = s.in;
    if (s.out) {
        how.out = runner::output::given;
        how.output_fd = *s.out;
    }
    return runner::run(how);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {
        if (fd_ < 0) throw std::runtime_error(std::string("open: ") + std::strerror(errno));
    }
    ~Descriptor() { close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

const std::string help_tail = "\n Press a key to continue" + std::string(26, ' ') + "\n" + std::string(50, ' ');

// ---------------------------------------------------------------- read errors

// Standard input that is a directory or is closed: the first pause reports
// the error and the program ends with status 1 after its help screen, where
// the end of input would have gone on to a demonstration and status 0.
TEST(ReadError, EndsWithStatusOneAndNamesTheError) {
    for (std::string_view name : {"flpsz", "nulsq", "rcpprz"}) {
        const std::string n(name);
        std::vector<std::string> args{"--seed", "4", "2"};
        if (program(name).rule == SizeRule::rows_cols_1_5) args.push_back("2");
        const Result at_end = run(name, args, "", 4);
        ASSERT_EQ(at_end.status, 0) << describe(at_end);

        Descriptor directory(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const struct {
            const char* what;
            int fd;
            int error;
        } inputs[] = {{"a directory", directory.get(), EISDIR}, {"closed", runner::closed_stream, EBADF}};
        for (const auto& input : inputs) {
            SCOPED_TRACE(n + " with standard input " + input.what);
            const Result r = spawn_with(name, args, {.in = input.fd, .out = {}, .wrapper = {}});
            EXPECT_EQ(r.status, 1) << describe(r);
            EXPECT_EQ(r.err, n + ": cannot read standard input: " + std::strerror(input.error) + "\n");
            EXPECT_TRUE(r.out.ends_with(help_tail)) << "did not stop at the help screen's pause";
            EXPECT_TRUE(at_end.out.starts_with(r.out));
        }
    }
}

// ---------------------------------------------------------------- write errors

// /dev/full as standard output under each buffering. Fully buffered, the
// first failing write is the flush before the help screen's pause; by lines
// or unbuffered, the writes fail as they are printed and only the stream's
// error flag tells. Either way: one line, status 1, at the first pause.
// nulsz has no pause inside its demonstration.
TEST(WriteError, EndsWithStatusOneUnderEveryBuffering) {
    const std::vector<std::vector<std::string>> bufferings{{}, {"stdbuf", "-oL"}, {"stdbuf", "-o0"}};
    for (std::string_view name : {"flpsz", "nulsz"}) {
        const std::string n(name);
        for (const auto& wrapper : bufferings) {
            SCOPED_TRACE(n + (wrapper.empty() ? " fully buffered" : " under stdbuf " + wrapper[1]));
            Descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
            Descriptor input(open("/dev/zero", O_RDONLY | O_CLOEXEC));
            std::vector<std::string> args{"--seed", "6", "1"};
            if (program(name).rule == SizeRule::rows_cols_1_5) args.push_back("1");
            const Result r = spawn_with(name, args, {.in = input.get(), .out = full.get(), .wrapper = wrapper});
            EXPECT_EQ(r.status, 1) << describe(r);
            EXPECT_EQ(r.err, n + ": cannot write standard output\n");
        }
    }
}

// --help and --version to a full output: the same line, status 1.
TEST(WriteError, OfTheInformationOptions) {
    for (const char* option : {"--help", "--version"}) {
        for (const std::vector<std::string>& wrapper : {std::vector<std::string>{}, {"stdbuf", "-oL"}}) {
            SCOPED_TRACE(std::string(option) + (wrapper.empty() ? "" : " under stdbuf -oL"));
            Descriptor full(open("/dev/full", O_WRONLY | O_CLOEXEC));
            const Result r =
                spawn_with("flpkz", {option}, {.in = runner::closed_stream, .out = full.get(), .wrapper = wrapper});
            EXPECT_EQ(r.status, 1) << describe(r);
            EXPECT_EQ(r.err, "flpkz: cannot write standard output\n");
        }
    }
}

// A terminal: line-buffered output to a pseudo-terminal whose other side
// goes away after the help screen. Writes then fail with EIO; the program
// ends at its next pause with status 1, not reading on into the input.
TEST(WriteError, ToATerminalThatHungUp) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0) << std::strerror(errno);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    Descriptor terminal(open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC));
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);

    // The help screen is read from the terminal, then the terminal closes
    // and Returns arrive for every pause.
    std::string shown;
    std::thread reader([&] {
        char buffer[4096];
        while (shown.find("Press a key to continue") == std::string::npos) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(runner::scaled(runner::default_limit).count())) <= 0) break;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            shown.append(buffer, static_cast<std::size_t>(n));
        }
        close(master);
        signal(SIGPIPE, SIG_IGN);
        const std::string returns(64, '\n');
        (void)!write(in[1], returns.data(), returns.size());
        close(in[1]);
    });
    const Result r = spawn_with("flpdq", {"--seed", "9", "2"}, {.in = in[0], .out = terminal.get(), .wrapper = {}});
    close(in[0]);
    reader.join();
    EXPECT_TRUE(shown.find("transpose(A - B)") != std::string::npos) << shown;
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_EQ(r.err, "flpdq: cannot write standard output\n");
}

}  // namespace
}  // namespace e2e
