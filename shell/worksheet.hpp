#pragma once
// Worksheets: --count exercises on the program's identity, each on its own
// values and with the command that shows its demonstration, then their
// answers, to standard output; nothing is read.

#include <cstdint>

#include <shell/options.hpp>
#include <shell/program.hpp>

namespace shell {

// Writes the worksheet of the run whose first seed is seed; its exit status
// (2 after a usage error: no exercise that can be done, or too few
// different ones).
int writeworksheet(const program& p, const options& o, std::uint32_t seed, char** argv);

}  // namespace shell
