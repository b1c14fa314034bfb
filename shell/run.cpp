/*
 * Turns the parsed command line into an exit status: help, version or a usage error end the run at
 * once, and otherwise it writes a handout, a worksheet or console demonstrations. These three
 * share one seeding, done before the choice between them. A handout in progress is also reachable
 * through two file-level pointers, so that a library failure can still close it.
 */
#include <shell/run.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include <ratmat/failure.hpp>
#include <shell/command.hpp>
#include <shell/console.hpp>
#include <shell/consoleview.hpp>
#include <shell/demo.hpp>
#include <shell/handout.hpp>
#include <shell/help.hpp>
#include <shell/options.hpp>
#include <shell/random.hpp>
#include <shell/sizes.hpp>
#include <shell/worksheet.hpp>

namespace shell {

namespace {

// The handout of a run; the library's failure path ends it in place of the
// key, then ends the process with status 1.
handout* current = nullptr;
const program* current_program = nullptr;

// Receives only messages, so it finds the handout through the two pointers and dereferences both
// unchecked: they must be set whenever it is installed.
void stopinhandout(const char* message, const char*) {
    current->stopped(message);
    written(*current_program);
}

int writehandout(const program& p, const options& o, std::uint32_t seed, char** argv) {
    commandline command;
    repeatcommand(p, o, seed, argv, command);
    handout h(p, o.style, o.count);
    current = &h;
    current_program = &p;
    const ratmat::failurestop previous = ratmat::setfailurestop(stopinhandout);
    h.begin(command.text());
    for (int d = 0; d < o.count; ++d) {
        const dimensions size = demonstrationsize(p, o, argv);
        h.demonstration(d);
        demo(p, size.rows, size.columns, o.values, h, {.steps = o.steps});
    }
    h.end();
    // Put back before the pointers are cleared and h is destroyed, so no later failure reaches a
    // dead handout.
    ratmat::setfailurestop(previous);
    current = nullptr;
    current_program = nullptr;
    return written(p);
}

}  // namespace

int run(const program& p, int argc, char** argv, screens* also) {
    const options o = parseoptions(p, argc, argv);
    switch (o.what) {
    case options::action::help:
        printusage(p);
        return written(p);
    case options::action::version:
        printversion(p);
        return written(p);
    case options::action::refused:
        return 2;
    case options::action::demonstrate:
        break;
    }
    // The calendar time N seeds the generator exactly as --seed N does.
    const std::uint32_t seed = o.seeded ? o.seed : static_cast<std::uint32_t>(std::time(nullptr));
    // Must precede the first draw: an unseeded generator starts as from seed 1 and would repeat
    // the same values every run.
    seedrandom(seed);
    if (o.handout) return writehandout(p, o, seed, argv);
    if (o.worksheet) return writeworksheet(p, o, seed, argv);
    showhelp(p);
    consolescreens console(p);
    // Without also, the console fills both places, but out then bypasses the tee, or each screen
    // would appear twice.
    teescreens both(console, also != nullptr ? *also : console);
    screens& out = also != nullptr ? static_cast<screens&>(both) : console;
    int d = 0;
    do {
        const dimensions size = demonstrationsize(p, o, argv);
        out.demonstration(d++);
        demo(p, size.rows, size.columns, o.values, out, {.steps = o.steps});
    } while (!stopasked(p));
    return 0;
}

}  // namespace shell
