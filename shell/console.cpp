#include <shell/console.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <shell/program.hpp>

namespace shell {

int pause() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write standard output\n", this_program.name);
        std::exit(1);
    }
    return std::getchar();
}

bool stopasked() {
    std::printf("\n Press 'X' Return to stop\n");
    const int c = pause();
    return c == EOF || std::toupper(c) == 'X';
}

}  // namespace shell
