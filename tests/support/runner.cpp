/*
 * Starts child processes and gathers what they print and how they end, either to completion in one
 * call or step by step under a test's control. Both ways go through spawn, which forks, lays three
 * descriptors onto the child's standard streams and then calls a function or executes a command
 * line built from wrapper, launcher, program, seed and arguments. A run polls its pipes until they
 * end and then waits for the child, while a session reads output only inside its waiting calls.
 * Deadlines are points on the steady clock, and the environment settings are read anew at each
 * use, so a test can change them between launches.
 */
#include "runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace runner {

namespace {

using clock = std::chrono::steady_clock;

// Reads errno, so it must come directly after the failed call, before anything that could
// overwrite it.
[[noreturn]] void broken(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// A variable set to the empty string counts as unset and gives the fallback.
std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// Splits at whitespace only; quotes have no meaning here, and blank text gives an empty list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> w;
    std::istringstream in(text);
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

// A command's words, its first one found on PATH as execve needs it.
std::vector<std::string> on_path(std::vector<std::string> w) {
    // A word with a slash is already a path, and an empty command has nothing to look up.
    if (w.empty() || w[0].find('/') != std::string::npos) return w;
    for (const std::string& dir : [] {
             std::vector<std::string> dirs;
             std::istringstream path(setting("PATH", "/usr/bin:/bin"));
             // An empty entry in PATH means the current directory.
             for (std::string d; std::getline(path, d, ':');) dirs.push_back(d.empty() ? "." : d);
             return dirs;
         }()) {
        const std::string candidate = dir + "/" + w[0];
        if (access(candidate.c_str(), X_OK) == 0) {
            w[0] = candidate;
            break;
        }
    }
    // A word found nowhere is returned unchanged; execve then fails in the child, which exits with
    // 127.
    return w;
}

std::vector<std::string> launcher() { return on_path(words(setting("RATMAT_RUNNER", ""))); }

// Ours, without a fixed time of our own; with the clock seeding, the time
// stand-in preloaded behind any sanitizer runtime, and the sanitizer told not
// to mind that order.
std::vector<std::string> environment(const launch& how) {
    const bool fixed = how.seed && how.seed_by == seeding::clock;
    std::vector<std::string> env;
    std::string preload = RATMAT_FIXED_TIME_LIB;
    std::string asan = "verify_asan_link_order=0";
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (fixed && entry.starts_with("LD_PRELOAD="))
            preload = std::string(entry.substr(11)) + ":" + preload;
        else if (entry.starts_with("ASAN_OPTIONS="))
            asan = std::string(entry.substr(13)) + ":" + asan;
        else if (!entry.starts_with("RATMAT_FIXED_TIME="))
            env.emplace_back(entry);
    }
    // Set on all launches of a program, with or without a fixed time; the inherited entry was held
    // back above so that the name appears once.
    env.push_back("ASAN_OPTIONS=" + asan);
    if (fixed) {
        env.push_back("LD_PRELOAD=" + preload);
        env.push_back("RATMAT_FIXED_TIME=" + std::to_string(*how.seed));
    }
    return env;
}

// The order is wrapper, launcher, program, seed, arguments. With wrapper {"env", "A=1"}, launcher
// "wine64" and seed 7 by option, the result is env A=1 wine64 program --seed=7 and then the
// arguments. A program given as a path skips the launcher.
std::vector<std::string> command(const launch& how) {
    std::vector<std::string> argv = on_path(how.wrapper);
    if (how.program.find('/') != std::string::npos) {
        argv.push_back(how.program);
    } else {
        const std::vector<std::string> before = launcher();
        argv.insert(argv.end(), before.begin(), before.end());
        argv.push_back(program_path(how.program));
    }
    if (how.seed && how.seed_by == seeding::option) argv.push_back("--seed=" + std::to_string(*how.seed));
    argv.insert(argv.end(), how.args.begin(), how.args.end());
    return argv;
}

// The pointers borrow the strings' storage, so the vector must outlive them and stay unchanged.
// The closing null is the end mark execve needs.
std::vector<char*> pointers(std::vector<std::string>& w) {
    std::vector<char*> p;
    for (auto& s : w) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts the child with the given descriptors as its standard streams;
// closed_stream leaves that stream closed.
pid_t spawn(const launch& how, int in, int out, int err) {
    std::vector<std::string> argv, env;
    std::vector<char*> argp, envp;
    if (how.body) {
        std::fflush(nullptr);  // nothing buffered is written twice
    } else {
        // Built before the fork, so the child need not allocate memory between fork and execve.
        argv = command(how);
        env = environment(how);
        argp = pointers(argv);
        envp = pointers(env);
    }
    const pid_t pid = fork();
    if (pid < 0) broken("fork");
    if (pid == 0) {
        // An ignored signal stays ignored across execve, and a session makes this process ignore
        // SIGPIPE, so the default has to be restored explicitly.
        signal(SIGPIPE, how.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        const int streams[] = {in, out, err};
        for (int fd = 0; fd < 3; ++fd) {
            // dup2 gives a copy without the close-on-exec flag. When the descriptor already has
            // the right number dup2 would change nothing, so the flag is cleared by hand.
            if (streams[fd] == closed_stream)
                close(fd);
            else if (streams[fd] != fd)
                dup2(streams[fd], fd);
            else
                fcntl(fd, F_SETFD, 0);  // kept across exec
        }
        if (how.body) {
            how.body();
            std::exit(0);
        }
        execve(argp[0], argp.data(), envp.data());
        dprintf(2, "runner: cannot run %s: %s\n", argp[0], std::strerror(errno));
        // Unlike exit, this neither flushes the stdio buffers copied from the parent nor runs its
        // exit handlers.
        _exit(127);
    }
    return pid;
}

// The child's standard input.
int input_descriptor(const launch& how) {
    // May be closed_stream, which spawn understands.
    if (how.input_fd) return *how.input_fd;
    if (how.endless_input) {
        const int fd = open("/dev/zero", O_RDONLY | O_CLOEXEC);
        if (fd < 0) broken("open /dev/zero");
        return fd;
    }
    // The whole input sits in a memory file before the child starts, so the parent never has to
    // feed a pipe while it also reads output. Empty input gives end of file at once.
    const int fd = memfd_create("stdin", MFD_CLOEXEC);
    if (fd < 0) broken("memfd_create");
    for (std::size_t done = 0; done < how.input.size();) {
        const ssize_t n = write(fd, how.input.data() + done, how.input.size() - done);
        if (n < 0) broken("write");
        done += static_cast<std::size_t>(n);
    }
    // The child shares this file offset; without the rewind it would start reading at the end.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Never negative, since poll takes a negative timeout as no limit. Parts of a millisecond are
// dropped, so 0.4 ms left counts as 0.
int left_ms(clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

// The child must not have been reaped yet: once it has, its pid may belong to another process.
void kill_and_reap(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

const std::vector<std::string>& programs() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> names;
        std::istringstream in(RATMAT_PROGRAM_NAMES);
        for (std::string name; std::getline(in, name, ',');) names.push_back(name);
        return names;
    }();
    return list;
}

std::string program_path(std::string_view name) {
    // The quoted name is the environment variable; the bare one is the build's macro, used as the
    // fallback.
    return setting("RATMAT_BIN_DIR", RATMAT_BIN_DIR) + "/" + std::string(name) +
           setting("RATMAT_EXE_SUFFIX", "");
}

std::chrono::milliseconds scaled(std::chrono::milliseconds limit) {
    double factor = RATMAT_TIME_SCALE;
    // Text that does not start with a positive number leaves the build's factor in force.
    if (const char* given = std::getenv("RATMAT_TIME_SCALE"); given != nullptr && std::atof(given) > 0)
        factor = std::atof(given);
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * factor));
}

// Under a launcher the preload would act on the launcher's process first, so seeding by the clock
// is offered only without one.
bool clock_seeding_available() { return launcher().empty(); }

result run(const launch& how) {
    result r;
    const int in = input_descriptor(how);
    int out[2] = {-1, -1};
    int err[2];
    if (how.out == output::given) {
        out[1] = how.output_fd;
    } else if (how.out == output::full) {
        out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (out[1] < 0) broken("open /dev/full");
    } else if (pipe2(out, O_CLOEXEC) != 0) {
        broken("pipe");
    }
    if (pipe2(err, O_CLOEXEC) != 0) broken("pipe");
    const pid_t pid = spawn(how, in, out[1], err[1]);
    // The test's own descriptors stay open.
    if (!how.input_fd) close(in);
    // The parent's copies of the write ends must go, or the reads below would not see end of file
    // after the child ends.
    if (how.out != output::given) close(out[1]);
    close(err[1]);

    const auto deadline = clock::now() + scaled(how.limit);
    // With output given or full, out[0] is still -1; poll passes over negative descriptors, and
    // the loop then waits for standard error alone.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    char buffer[1 << 16];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const int wait = left_ms(deadline);
        if (wait == 0) {
            r.timed_out = true;
            break;
        }
        if (poll(fds, 2, wait) < 0 && errno != EINTR) broken("poll");
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::size_t room = sizeof buffer;
            const bool cut = i == 0 && how.out == output::closed_after;
            // Keeps a read from going past the limit: with close_after 1000 and 600 bytes taken,
            // at most 400 are asked for.
            if (cut) room = std::min(room, how.close_after - r.out.size());
            const ssize_t n = read(fds[i].fd, buffer, room);
            if (n > 0) sinks[i]->append(buffer, static_cast<std::size_t>(n));
            if (n <= 0 || (cut && r.out.size() >= how.close_after)) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        // The cap counts both streams together.
        if (r.out.size() + r.err.size() > how.output_cap) {
            r.runaway = true;
            break;
        }
    }
    // Closed before the wait, so that a program still printing does not sit blocked on a full
    // pipe.
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);

    int wstatus = 0;
    for (;;) {
        // Asked before the deadline is checked, so a child that has already ended keeps its real
        // status. A child can close its streams and run on, hence the repeated check.
        if (waitpid(pid, &wstatus, WNOHANG) == pid) {
            if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
            if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
            break;
        }
        if (r.timed_out || r.runaway || clock::now() > deadline) {
            // A run stopped for its output is not also reported as timed out. The kill's own wait
            // status is discarded, so status stays -1 and signal 0.
            r.timed_out = !r.runaway;
            kill_and_reap(pid);
            break;
        }
        usleep(1000);
    }
    return r;
}

std::string result::describe() const {
    std::string s = "status " + std::to_string(status);
    if (signal != 0) s += ", signal " + std::to_string(signal);
    if (timed_out) s += ", killed at its deadline";
    if (runaway) s += ", killed for endless output";
    s += ", " + std::to_string(out.size()) + " bytes out";
    // Only the first 2000 bytes of standard error are quoted.
    if (!err.empty()) s += ", stderr \"" + err.substr(0, 2000) + "\"";
    return s;
}

session::session(const launch& how) {
    // Holds for the whole test process: writing to a child that has gone then fails in send with
    // an exception instead of ending the tests.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) broken("pipe");
    pid_ = spawn(how, in[0], out[1], out[1]);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_fd_ = out[0];
}

session::~session() {
    if (in_ >= 0) close(in_);
    if (out_fd_ >= 0) close(out_fd_);
    // After reap has collected the child its pid is no longer ours to signal.
    if (!ended_ && pid_ > 0) kill_and_reap(pid_);
}

// Reads what is there within the wait; false when nothing came.
bool session::pump(std::chrono::milliseconds wait) {
    if (out_fd_ < 0) return false;
    pollfd fd{out_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[1 << 16];
    const ssize_t n = read(out_fd_, buffer, sizeof buffer);
    // End of output also returns false; callers tell it from a quiet moment by out_fd_ being -1.
    if (n <= 0) {
        close(out_fd_);
        out_fd_ = -1;
        return false;
    }
    out_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// True once the child has ended; then the rest of its output is read.
bool session::reap() {
    if (ended_) return true;
    int wstatus = 0;
    if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return false;
    // Bytes can remain in the pipe after the child ends. The zero wait stops the loop once the
    // pipe is empty, even if another process holds it open.
    while (pump(0ms)) {}
    ended_ = true;
    status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return true;
}

bool session::await_tail(std::string_view tail, std::chrono::milliseconds limit) {
    const auto deadline = clock::now() + scaled(limit);
    // Compares the end of everything read so far and does not search: once "ab" is followed by
    // "c", waiting for "ab" no longer succeeds.
    while (!std::string_view(out_).ends_with(tail)) {
        if (clock::now() > deadline || out_fd_ < 0) return false;
        pump(10ms);
    }
    return true;
}

bool session::await_size(std::size_t size, std::chrono::milliseconds limit) {
    const auto deadline = clock::now() + scaled(limit);
    while (out_.size() < size) {
        if (clock::now() > deadline || out_fd_ < 0) return false;
        pump(10ms);
    }
    return true;
}

bool session::quiet_for(std::chrono::milliseconds interval) {
    // The interval is taken as given, not scaled as the limits are.
    const auto deadline = clock::now() + interval;
    const std::size_t before = out_.size();
    while (clock::now() < deadline) pump(10ms);
    return out_.size() == before && !reap();
}

void session::send(std::string_view bytes) {
    // A short write counts as a failure too, as does sending after close_input, when in_ is -1.
    if (write(in_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) broken("write");
}

void session::close_input() {
    if (in_ >= 0) close(in_);
    // Makes a second call, and the destructor, skip the close.
    in_ = -1;
}

int session::await_exit(std::chrono::milliseconds limit) {
    const auto deadline = clock::now() + scaled(limit);
    while (!reap()) {
        if (clock::now() > deadline) return -1;
        // Reading while waiting keeps a child from blocking on a full pipe and so never ending.
        // Once the output is closed pump returns at once, and the sleep keeps the loop from
        // spinning.
        if (!pump(5ms) && out_fd_ < 0) usleep(1000);
    }
    return status_;
}

}  // namespace runner
