/*
 * Stops for a key: output goes out before the read, so that a prompt is visible while the program
 * waits, and stopasked ends the program on the same failures as pause.
 */
#include <shell/console.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell {

int pause(const program& p) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write standard output\n", p.name);
        std::exit(1);
    }
    // Cleared so that a value left by an earlier call is not reported.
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
    return c == EOF || std::toupper(c) == 'X';
}

}  // namespace shell
