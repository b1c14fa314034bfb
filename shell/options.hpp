#pragma once
// The command line: GNU-style long options around the size arguments.

#include <cstdint>

#include <shell/handout.hpp>
#include <shell/program.hpp>
#include <shell/values.hpp>

namespace shell {

struct options {
    enum class action { demonstrate, help, version, refused };
    action what = action::demonstrate;
    bool seeded = false;    // --seed N given: the generator starts from N, not the clock
    std::uint32_t seed = 0;
    int operands = 0;       // size arguments, moved to argv[1] .. argv[operands]
    given values = {};      // --matrix and --scalar
    bool handout = false;   // --handout: the demonstrations as a document on standard output
    format style = format::text;  // of the handout or the worksheet
    int count = 1;          // --count: demonstrations of a handout, exercises of a worksheet
    bool steps = false;     // --steps: the working of every inverse
    bool worksheet = false; // --worksheet: exercises on the identity, then their answers
};

// Reads the options of argv, left to right, up to the first --help or
// --version; a word that is not an option is a size argument, and every word
// after "--" is one. Each program takes the options of its own identity
// only. Then checks the given values together, with the size arguments.
// Prints the message of a usage error on standard error, and, where the
// run goes on, one line there about size arguments that give no size.
options parseoptions(const program& p, int argc, char** argv);

// The long options of the family by their names without the dashes, i from
// 0 ("help", "version", ...); nullptr past the last. A program reads those
// that takesoption says it takes: most every program, --scalar and --steps
// the programs of their identities.
const char* optionname(int i);
bool takesoption(const program& p, const char* name);

// --help and --version, on standard output.
void printusage(const program& p);
void printversion(const program& p);

}  // namespace shell
