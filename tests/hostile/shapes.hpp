#pragma once
// What the hostile tests read out of a transcript, and the runner's names in
// their own namespace.

#include <oracle/texts.hpp>
#include <runner.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace hostile {

using runner::launch;
using runner::output;
using runner::result;
using runner::run;
using namespace std::chrono_literals;

using oracle::pivot_stop;
using oracle::stop_prompt;

std::size_t count(std::string_view text, std::string_view what);

// The rows and columns of the first matrix shown in each demonstration of a
// transcript (cut at the stop prompts).
struct shape {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const shape&, const shape&) = default;
};
std::vector<shape> shown_sizes(std::string_view transcript);

}  // namespace hostile
