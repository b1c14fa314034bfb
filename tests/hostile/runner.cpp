/*
 * Runs a program as a child process under a time limit and an output cap, collects what it prints,
 * and reads matrix sizes back out of such text. run prepares descriptors, arguments and
 * environment, forks, drains the output pipes in one poll loop and then reaps or kills the child.
 * Draining and reaping share one deadline, and the flags set while draining decide how the reaping
 * ends. The transcript functions work on plain text and need no process.
 */
#include "runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace hostile {

namespace {

using clock = std::chrono::steady_clock;
constexpr std::size_t output_cap = 256u << 20;

[[noreturn]] void broken(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Ours, with the time stand-in preloaded behind any sanitizer runtime and the
// sanitizer told not to mind that order.
std::vector<std::string> environment(long seed) {
    std::vector<std::string> env;
    std::string preload = HOSTILE_FIXED_TIME_LIB;
    std::string asan = "verify_asan_link_order=0";
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        // 11 and 13 are the lengths of the two names with their equals sign. An inherited
        // RATMAT_FIXED_TIME is dropped, so the seed is its one value.
        if (entry.starts_with("LD_PRELOAD="))
            preload = std::string(entry.substr(11)) + ":" + preload;
        else if (entry.starts_with("ASAN_OPTIONS="))
            asan = std::string(entry.substr(13)) + ":" + asan;
        else if (!entry.starts_with("RATMAT_FIXED_TIME="))
            env.emplace_back(entry);
    }
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back("ASAN_OPTIONS=" + asan);
    env.push_back("RATMAT_FIXED_TIME=" + std::to_string(seed));
    return env;
}

// The result borrows the strings' buffers, so words must outlive it and stay unchanged. execve
// finds the end of a list by the closing null pointer.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (auto& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

int input_descriptor(const launch& how) {
    if (how.endless_input) {
        const int fd = open("/dev/zero", O_RDONLY | O_CLOEXEC);
        if (fd < 0) broken("open /dev/zero");
        return fd;
    }
    // A memory file takes the whole input before the fork, so the parent need not feed the child
    // while draining its output, and the child meets end of file after the last byte.
    const int fd = memfd_create("stdin", MFD_CLOEXEC);
    if (fd < 0) broken("memfd_create");
    for (std::size_t done = 0; done < how.input.size();) {
        const ssize_t n = write(fd, how.input.data() + done, how.input.size() - done);
        if (n < 0) broken("write");
        done += static_cast<std::size_t>(n);
    }
    // The child shares this file offset; without the rewind it would start at the end and read
    // nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace

result run(const launch& how) {
    result r;
    const int in = input_descriptor(how);
    int out[2] = {-1, -1};
    int err[2];
    if (how.out == output::full) {
        out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (out[1] < 0) broken("open /dev/full");
    } else if (pipe2(out, O_CLOEXEC) != 0) {
        broken("pipe");
    }
    if (pipe2(err, O_CLOEXEC) != 0) broken("pipe");

    // Both lists are built before the fork, so the child has only system calls to make before
    // execve.
    std::vector<std::string> argv{std::string(HOSTILE_BIN_DIR) + "/" + how.program};
    argv.insert(argv.end(), how.args.begin(), how.args.end());
    auto env = environment(how.seed);
    auto argp = pointers(argv);
    auto envp = pointers(env);

    const pid_t pid = fork();
    if (pid < 0) broken("fork");
    if (pid == 0) {
        // An ignored signal stays ignored across execve, so the default is set explicitly in case
        // the parent ignores SIGPIPE.
        signal(SIGPIPE, how.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        dup2(in, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execve(argp[0], argp.data(), envp.data());
        // _exit leaves the copied stdio buffers and exit handlers of the parent alone; a failed
        // execve shows up as status 127.
        _exit(127);
    }
    close(in);
    // Were the parent to keep these write ends, read would not report end of file when the child
    // exits.
    close(out[1]);
    close(err[1]);

    const auto deadline = clock::now() + how.limit;
    // With output::full, out[0] is still -1; poll skips negative descriptors, so the loop then
    // waits for stderr alone.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    char buffer[1 << 16];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) {
            r.timed_out = true;
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) broken("poll");
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::size_t room = sizeof buffer;
            // Reading stops exactly at close_after: with 100 asked for and 60 held, room is 40.
            // The subtraction cannot wrap, because the pipe is closed once the count is reached.
            if (i == 0 && how.out == output::closed_after) room = std::min(room, how.close_after - r.out.size());
            const ssize_t n = read(fds[i].fd, buffer, room);
            if (n > 0) sinks[i]->append(buffer, static_cast<std::size_t>(n));
            const bool done = i == 0 && how.out == output::closed_after && r.out.size() >= how.close_after;
            // Closing the read end early is what makes later writes of the child fail with SIGPIPE
            // or EPIPE. The -1 takes the stream out of the poll and lets the loop end once both
            // are gone.
            if (n <= 0 || done) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (r.out.size() + r.err.size() > output_cap) {
            r.runaway = true;
            break;
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);

    int wstatus = 0;
    for (;;) {
        if (waitpid(pid, &wstatus, WNOHANG) == pid) {
            if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
            if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
            break;
        }
        // Closed pipes do not prove that the child has ended, so the deadline holds here too.
        // After the kill the blocking waitpid reaps it, but that wait status is not decoded:
        // status stays -1, signal stays 0, and the flag gives the reason.
        if (r.timed_out || r.runaway || clock::now() > deadline) {
            r.timed_out = !r.runaway;
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        usleep(1000);
    }
    return r;
}

std::string result::describe() const {
    std::string s = "status " + std::to_string(status);
    if (signal != 0) s += ", signal " + std::to_string(signal);
    if (timed_out) s += ", killed at the time limit";
    if (runaway) s += ", killed for endless output";
    s += ", " + std::to_string(out.size()) + " bytes out";
    if (!err.empty()) s += ", stderr \"" + err.substr(0, 500) + "\"";
    return s;
}

std::size_t count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

namespace {

bool digits(std::string_view s, std::size_t& i) {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
}

// The number of entries of a matrix row (blank-separated n or n/d, n signed),
// 0 for any other line.
int entries(std::string_view line) {
    int n = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) return n;
        if (n > 0 && line[i - 1] != ' ') return 0;
        if (line[i] == '-') ++i;
        if (!digits(line, i)) return 0;
        if (i < line.size() && line[i] == '/' && !digits(line, ++i)) return 0;
        ++n;
    }
}

}  // namespace

// Each stop prompt yields one shape, 0 by 0 if no row precedes it, so indexes follow the
// demonstrations. Text after the last prompt is not examined.
std::vector<shape> shown_sizes(std::string_view transcript) {
    std::vector<shape> sizes;
    std::size_t begin = 0;
    for (std::size_t end = transcript.find(stop_prompt); end != std::string_view::npos;
         begin = end + stop_prompt.size(), end = transcript.find(stop_prompt, begin)) {
        // The first run of matrix rows in this demonstration.
        shape s;
        std::size_t line_begin = begin;
        while (line_begin < end) {
            std::size_t line_end = transcript.find('\n', line_begin);
            if (line_end == std::string_view::npos || line_end > end) line_end = end;
            const int n = entries(transcript.substr(line_begin, line_end - line_begin));
            if (n > 0) {
                if (s.rows == 0) s.columns = n;
                ++s.rows;
            } else if (s.rows > 0) {
                break;
            }
            line_begin = line_end + 1;
        }
        sizes.push_back(s);
    }
    return sizes;
}

}  // namespace hostile
