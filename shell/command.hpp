#pragma once
// What every kind of run shares: the size of each demonstration and the
// command that shows the same demonstrations on the console.

#include <cstdint>

#include <shell/options.hpp>
#include <shell/program.hpp>
#include <shell/sizes.hpp>
#include <shell/textbuffer.hpp>

namespace shell {

// The size of each demonstration: that of the given matrices, the one the
// size arguments give, or drawn.
dimensions demonstrationsize(const program& p, const options& o, char** argv);

// A command line built up in place: every value fits, the longest two
// matrices of 25 entries of 34 characters each included.
using commandline = textbuffer<4096>;

// The command that shows the same demonstrations on the console: the seed
// where anything is drawn, then the given values (each --matrix in double
// quotes, which every shell takes), or else the size the arguments give.
void repeatcommand(const program& p, const options& o, std::uint32_t seed, const char* const* argv,
                   commandline& c);

// Whether anything of a demonstration is drawn: a matrix or k not given.
bool anydrawn(const program& p, const options& o);

}  // namespace shell
