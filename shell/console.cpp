/*
 * Clears the console with newlines, checks that output got through and waits for input. Before it
 * reads, pause calls written, so a prompt such as that of stopasked is flushed first. A failure
 * inside pause ends the process with status 1, while written on its own hands the status back to
 * its caller.
 */
#include <shell/console.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <ratmat/matrix.hpp>

namespace shell {

namespace {

// The newlines of ratmat::clearscreen().
constexpr int library_clear = 33;

// The rows of the terminal that standard output is, or 0 where it is none.
int terminalrows() {
#if defined(_WIN32)
    if (_isatty(_fileno(stdout)) == 0) return 0;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) == 0) return 0;
    // Both edges are inclusive: top 0 and bottom 29 make 30 rows.
    return info.srWindow.Bottom - info.srWindow.Top + 1;
#elif defined(__EMSCRIPTEN__)
    return 0;  // the page's terminal has 25 rows
#else
    winsize size{};
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_row;
#endif
}

}  // namespace

void clearconsole() {
    int rows = terminalrows();
    // Also taken for 0, where output is no terminal.
    if (rows <= library_clear) {
        ratmat::clearscreen();
        return;
    }
    static const char newlines[] =
        "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
        "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";
    constexpr int chunk = sizeof newlines - 1;
    // Stops with between 1 and chunk newlines left, which the last write puts out.
    for (; rows > chunk; rows -= chunk) std::fwrite(newlines, 1, chunk, stdout);
    std::fwrite(newlines, 1, static_cast<std::size_t>(rows), stdout);
}

int written(const program& p) {
    // The flush reports on what was still buffered; ferror also catches a write that failed
    // earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: cannot write standard output\n", p.name);
    return 1;
}

int pause(const program& p) {
    if (written(p) != 0) std::exit(1);
    // Cleared so that the message below cannot show a stale error; if the read leaves it at 0, EIO
    // is reported.
    errno = 0;
    const int c = std::getchar();
    if (c == EOF && std::ferror(stdin)) {
        // A read that failed is not the end of the input.
        std::fprintf(stderr, "%s: cannot read standard input: %s\n", p.name,
                     std::strerror(errno != 0 ? errno : EIO));
        std::exit(1);
    }
    return c;
}

bool stopasked(const program& p) {
    std::printf("\n Press 'X' Return to stop\n");
    const int c = pause(p);
    // End of input counts as a stop, since a caller that went on asking would never get another
    // answer.
    return c == EOF || std::toupper(c) == 'X';
}

}  // namespace shell
