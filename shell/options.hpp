#pragma once
// The command line: GNU-style long options around the size arguments.

#include <cstdint>

#include <shell/handout.hpp>
#include <shell/program.hpp>
#include <shell/values.hpp>

namespace shell {

struct options {
    enum class action { demonstrate, help, version, usage_error };
    action what = action::demonstrate;
    bool seeded = false;    // --seed N given: the generator starts from N, not the clock
    std::uint32_t seed = 0;
    int operands = 0;       // size arguments, moved to argv[1] .. argv[operands]
    given values = {};      // --matrix and --scalar
    bool handout = false;   // --handout: the demonstrations as a document on standard output
    format style = format::text;
    int count = 1;          // --count: demonstrations of a handout
    bool steps = false;     // --steps: the working of every inverse
    bool worksheet = false; // --worksheet: exercises and their answers, in style
};

// Reads the options of argv, left to right, up to the first --help or
// --version; a word that is not an option is a size argument, and every word
// after "--" is one. Then checks the given values together, with the size
// arguments. Prints the message of a usage error on standard error.
options parseoptions(const program& p, int argc, char** argv);

// "NAME: " and the message on standard error, then the line that points to
// --help: a usage error in the GNU form.
[[gnu::format(printf, 2, 3)]] void usageerror(const program& p, const char* format, ...);

// --help and --version, on standard output.
void printusage(const program& p);
void printversion(const program& p);

}  // namespace shell
