// Standard output on a terminal: the clear before each screen scrolls the
// whole window away, its height in newlines where it has more rows than the
// 33 newlines that pipes and files get.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common.hpp"

namespace e2e {
namespace {

// The run with standard output on a pseudo-terminal of the given rows, which
// passes the bytes through as they are written (no CR before a LF).
Result on_terminal(std::string_view name, const std::vector<std::string>& args, const std::string& input,
                   long seed, unsigned short rows) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error(std::string("posix_openpt: ") + std::strerror(errno));
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) throw std::runtime_error(std::string("open pts: ") + std::strerror(errno));
    termios raw{};
    tcgetattr(terminal, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    const winsize size{rows, 80, 0, 0};
    ioctl(terminal, TIOCSWINSZ, &size);

    std::string shown;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // EIO once the program and the test have closed the terminal
            shown.append(buffer, static_cast<std::size_t>(n));
        }
    });
    runner::launch how;
    how.program = std::string(name);
    how.args = args;
    how.input = input;
    how.seed = seed;
    how.out = runner::output::given;
    how.output_fd = terminal;
    Result r = runner::run(how);
    close(terminal);
    reader.join();
    close(master);
    r.out = shown;
    return r;
}

// The runs of at least `least` newlines in text.
int runs_of_newlines(std::string_view text, std::size_t least) {
    int runs = 0;
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string_view::npos;) {
        const std::size_t end = std::min(text.find_first_not_of('\n', at), text.size());
        if (end - at >= least) ++runs;
        at = end;
    }
    return runs;
}

// text with the first `tall` newlines of each run of them that long made
// `short_run` newlines: a clear of a tall terminal made the library's.
std::string shortened(std::string_view text, std::size_t tall, std::size_t short_run) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find('\n', at);
        if (start == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, start - at);
        const std::size_t end = std::min(text.find_first_not_of('\n', start), text.size());
        std::size_t n = end - start;
        if (n >= tall) n -= tall - short_run;
        out.append(n, '\n');
        at = end;
    }
    return out;
}

struct Case {
    std::string_view name;
    std::vector<std::string> args;
};

// Up to 33 rows the terminal gets the bytes a pipe gets; taller, each clear
// is the terminal's rows in newlines and nothing else changes. nulsz has no
// pause between its clears; flpsz runs two demonstrations.
TEST(TerminalClear, FillsATallTerminal) {
    const Case cases[] = {{"flpsz", {"3"}}, {"nulsz", {"2", "2"}}, {"rcpprq", {"2"}}};
    for (const Case& c : cases) {
        const std::string input = returns(program(c.name), 2);
        const Result piped = run(c.name, c.args, input, 17);
        ASSERT_EQ(piped.status, 0) << describe(piped);
        const int clears = runs_of_newlines(piped.out, oracle::clear.size());
        ASSERT_GE(clears, 4) << c.name;
        for (unsigned short rows : {25, 33, 34, 50, 300}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(rows) + " rows");
            const Result r = on_terminal(c.name, c.args, input, 17, rows);
            EXPECT_EQ(r.status, 0) << describe(r);
            EXPECT_EQ(r.err, "");
            if (rows <= oracle::clear.size()) {
                EXPECT_TRUE(same_bytes(piped.out, r.out));
                continue;
            }
            EXPECT_EQ(r.out.size(), piped.out.size() + static_cast<std::size_t>(clears) * (rows - oracle::clear.size()));
            EXPECT_EQ(runs_of_newlines(r.out, rows), clears);
            EXPECT_TRUE(same_bytes(piped.out, shortened(r.out, rows, oracle::clear.size())));
        }
    }
}

}  // namespace
}  // namespace e2e
