#include <shell/run.hpp>

#include <cstdio>
#include <ctime>

#include <shell/console.hpp>
#include <shell/demo.hpp>
#include <shell/help.hpp>
#include <shell/options.hpp>
#include <shell/random.hpp>
#include <shell/sizes.hpp>

namespace shell {

namespace {

// 0 once standard output has taken everything printed, else 1 with a message.
int written(const program& p) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: cannot write standard output\n", p.name);
    return 1;
}

}  // namespace

int run(const program& p, int argc, char** argv) {
    const options o = parseoptions(p, argc, argv);
    switch (o.what) {
    case options::action::help:
        printusage(p);
        return written(p);
    case options::action::version:
        printversion(p);
        return written(p);
    case options::action::usage_error:
        return 2;
    case options::action::demonstrate:
        break;
    }
    // The calendar time N seeds the generator exactly as --seed N does.
    seedrandom(o.seeded ? o.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    showhelp(p);
    do {
        // Given matrices bring their size; nothing is drawn for it.
        const dimensions size =
            o.values.matrices_given() ? o.values.size() : choosesize(*p.size, o.operands + 1, argv);
        demo(p, size.rows, size.columns, o.values);
    } while (!stopasked(p));
    return 0;
}

}  // namespace shell
