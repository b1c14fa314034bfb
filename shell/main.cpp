// The entry of every program: help screen, then demonstrations until X.

#include <cstdlib>
#include <ctime>

#include <shell/console.hpp>
#include <shell/demo.hpp>
#include <shell/help.hpp>
#include <shell/program.hpp>
#include <shell/sizes.hpp>

int main(int argc, char** argv) {
    const shell::program& p = shell::this_program;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    shell::showhelp(p);
    do {
        const shell::dimensions size = shell::choosesize(*p.size, argc, argv);
        shell::demo(p, size.rows, size.columns);
    } while (!shell::stopasked());
    return 0;
}
