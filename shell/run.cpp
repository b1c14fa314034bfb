#include <shell/run.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include <ratmat/failure.hpp>
#include <shell/console.hpp>
#include <shell/demo.hpp>
#include <shell/handout.hpp>
#include <shell/help.hpp>
#include <shell/options.hpp>
#include <shell/random.hpp>
#include <shell/sizes.hpp>
#include <shell/usage.hpp>

namespace shell {

namespace {

// 0 once standard output has taken everything printed, else 1 with a message.
int written(const program& p) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: cannot write standard output\n", p.name);
    return 1;
}

// The size of each demonstration: that of the given matrices, the one the
// size arguments give, or drawn.
dimensions demonstrationsize(const program& p, const options& o, char** argv) {
    // Given matrices bring their size; nothing is drawn for it.
    return o.values.matrices_given() ? o.values.size() : choosesize(*p.size, o.operands + 1, argv);
}

// A command line built up in place: every value fits, the longest two
// matrices of 25 entries of 34 characters each included.
class commandline {
public:
    [[gnu::format(printf, 2, 3)]] void put(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int n = std::vsnprintf(text_ + length_, sizeof text_ - length_, format, arguments);
        va_end(arguments);
        if (n > 0) length_ = std::min(length_ + static_cast<std::size_t>(n), sizeof text_ - 1);
    }
    const char* text() const { return text_; }

private:
    char text_[4096] = {};
    std::size_t length_ = 0;
};

// The command that shows the same demonstrations on the console: the seed
// where anything is drawn, then the given values (each --matrix in double
// quotes, which every shell takes), or else the size the arguments give.
void repeatcommand(const program& p, const options& o, std::uint32_t seed, const char* const* argv,
                   commandline& c) {
    const given& g = o.values;
    c.put("%s", p.name);
    const bool drawn = !g.matrices_given() || (p.demo->scalar && !g.scalar);
    if (drawn) c.put(" --seed %lu", static_cast<unsigned long>(seed));
    char value[48];
    if (g.scalar) {
        writevalue(value, sizeof value, g.k.numerator, g.k.denominator);
        c.put(" --scalar %s", value);
    }
    if (g.matrices_given()) {
        const auto& inputs = p.demo->inputs;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const givenmatrix& m = g.matrices[i];
            c.put(" --matrix \"%s=", inputs[i].name);
            for (int r = 0; r < m.rows; ++r)
                for (int col = 0; col < m.columns; ++col) {
                    const ratmat::fraction e = m.at(r, col);
                    writevalue(value, sizeof value, e.numerator, e.denominator);
                    c.put("%s%s", col > 0 ? " " : r > 0 ? "; " : "", value);
                }
            c.put("\"");
        }
        return;
    }
    dimensions size{};
    if (givensize(*p.size, o.operands + 1, argv, size)) {
        c.put(" %d", size.rows);
        if (p.size->dimensions == 2) c.put(" %d", size.columns);
    }
}

// The handout of a run; the library's failure path ends it in place of the
// key, then ends the process with status 1.
handout* current = nullptr;
const program* current_program = nullptr;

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
        demo(p, size.rows, size.columns, o.values, h);
    }
    h.end();
    ratmat::setfailurestop(previous);
    current = nullptr;
    current_program = nullptr;
    return written(p);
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
    case options::action::refused:
        return 2;
    case options::action::demonstrate:
        break;
    }
    // The calendar time N seeds the generator exactly as --seed N does.
    const std::uint32_t seed = o.seeded ? o.seed : static_cast<std::uint32_t>(std::time(nullptr));
    seedrandom(seed);
    if (o.worksheet) {
        usageerror(p, "option '--worksheet' is not built yet");
        return 2;
    }
    if (o.handout) return writehandout(p, o, seed, argv);
    showhelp(p);
    consolescreens console(p);
    do {
        const dimensions size = demonstrationsize(p, o, argv);
        demo(p, size.rows, size.columns, o.values, console);
    } while (!stopasked(p));
    return 0;
}

}  // namespace shell
