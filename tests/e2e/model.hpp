#pragma once
// The models the end-to-end tests compare the programs with, by their names
// in the tests.

#include <oracle/exact.hpp>
#include <oracle/programs.hpp>
#include <oracle/screens.hpp>
#include <oracle/texts.hpp>

namespace e2e {

using namespace oracle;

}  // namespace e2e
