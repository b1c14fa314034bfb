#include "harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace e2e {
namespace {

constexpr std::size_t output_cap = 16u << 20;

using clock = std::chrono::steady_clock;

// The environment of a child: ours, with the time stand-in preloaded.
std::vector<std::string> child_environment(long seed) {
    std::vector<std::string> env;
    std::string preload = RATMAT_FIXED_TIME_LIB;
    std::string asan = "verify_asan_link_order=0";
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("LD_PRELOAD=")) {
            // A sanitizer runtime must stay first in the list.
            preload = std::string(entry.substr(11)) + ":" + preload;
        } else if (entry.starts_with("ASAN_OPTIONS=")) {
            asan = std::string(entry.substr(13)) + ":" + asan;
        } else if (!entry.starts_with("RATMAT_FIXED_TIME=")) {
            env.emplace_back(entry);
        }
    }
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back("ASAN_OPTIONS=" + asan);
    env.push_back("RATMAT_FIXED_TIME=" + std::to_string(seed));
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (auto& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

// Starts the program with the given descriptors as its standard streams.
int spawn(std::string_view name, const std::vector<std::string>& args, long seed,
          int in, int out, int err) {
    std::vector<std::string> argv{program_path(name)};
    argv.insert(argv.end(), args.begin(), args.end());
    auto env = child_environment(seed);
    auto argp = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    return pid;
}

void decode(int wstatus, Result& r) {
    if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) r.signal = WTERMSIG(wstatus);
}

}  // namespace

std::string program_path(std::string_view name) {
    return std::string(RATMAT_BIN_DIR) + "/" + std::string(name);
}

Result run(std::string_view name, const std::vector<std::string>& args,
           std::string_view input, long seed, std::chrono::milliseconds limit) {
    Result r;
    int in = memfd_create("stdin", MFD_CLOEXEC);
    if (in < 0) fail("memfd_create");
    for (std::size_t done = 0; done < input.size();) {
        ssize_t n = write(in, input.data() + done, input.size() - done);
        if (n < 0) fail("write");
        done += static_cast<std::size_t>(n);
    }
    lseek(in, 0, SEEK_SET);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) fail("pipe");
    pid_t pid = spawn(name, args, seed, in, out[1], err[1]);
    close(in);
    close(out[1]);
    close(err[1]);

    auto deadline = clock::now() + limit;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open_streams = 2;
    char buf[1 << 16];
    while (open_streams > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) { r.timed_out = true; break; }
        int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) fail("poll");
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_streams;
            }
        }
        if (r.out.size() + r.err.size() > output_cap) { r.runaway = true; break; }
    }
    for (auto& f : fds) if (f.fd >= 0) close(f.fd);

    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) { decode(wstatus, r); break; }
        if (r.timed_out || r.runaway || clock::now() > deadline) {
            r.timed_out = !r.runaway;
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            r.status = -1;
            break;
        }
        usleep(1000);
    }
    return r;
}

std::string describe(const Result& r) {
    std::string s = "status " + std::to_string(r.status);
    if (r.signal != 0) s += ", signal " + std::to_string(r.signal);
    if (r.timed_out) s += ", killed after the time limit";
    if (r.runaway) s += ", killed for endless output";
    if (!r.err.empty()) s += ", stderr: " + r.err.substr(0, 2000);
    return s;
}

Session::Session(std::string_view name, const std::vector<std::string>& args, long seed) {
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) fail("pipe");
    pid_ = spawn(name, args, seed, in[0], out[1], out[1]);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_fd_ = out[0];
}

Session::~Session() {
    if (in_ >= 0) close(in_);
    if (out_fd_ >= 0) close(out_fd_);
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Reads what is there within the wait; false when nothing came.
bool Session::pump(std::chrono::milliseconds wait) {
    if (out_fd_ < 0) return false;
    pollfd fd{out_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buf[1 << 16];
    ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n <= 0) {
        close(out_fd_);
        out_fd_ = -1;
        return false;
    }
    out_.append(buf, static_cast<std::size_t>(n));
    return true;
}

bool Session::await_tail(std::string_view tail, std::chrono::milliseconds limit) {
    auto deadline = clock::now() + limit;
    while (!std::string_view(out_).ends_with(tail)) {
        if (clock::now() > deadline || out_fd_ < 0) return false;
        pump(10ms);
    }
    return true;
}

bool Session::quiet_for(std::chrono::milliseconds interval) {
    auto deadline = clock::now() + interval;
    std::size_t before = out_.size();
    while (clock::now() < deadline) pump(10ms);
    if (out_.size() != before) return false;
    int wstatus = 0;
    return waitpid(pid_, &wstatus, WNOHANG) == 0;
}

void Session::send(std::string_view bytes) {
    if (write(in_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("write");
}

void Session::close_input() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

int Session::await_exit(std::chrono::milliseconds limit) {
    if (ended_) return status_;
    auto deadline = clock::now() + limit;
    int wstatus = 0;
    while (clock::now() < deadline) {
        if (!pump(5ms) && out_fd_ < 0) usleep(1000);
        if (waitpid(pid_, &wstatus, WNOHANG) == pid_) {
            while (pump(0ms)) {}
            ended_ = true;
            status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
            return status_;
        }
    }
    return -1;
}

}  // namespace e2e
