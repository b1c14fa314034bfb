#pragma once
// The bytes a program should print, built from the screen tables, the help
// texts and the model of the draws and of the arithmetic.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs.hpp"

namespace oracle {

// The two help lines whose wording is the project's own.
struct HelpLines {
    std::string credit;        // text 1, without its newlines
    std::string distribution;  // text 13, without its leading newline
};

std::string help_screen(const Program& p, const HelpLines& lines);

// Reads the two lines of the project's own wording out of a program's output;
// nothing when the help screen around them differs from the tables.
std::optional<HelpLines> help_lines(const Program& p, std::string_view out);

std::string printm(const Mat& m, bool fraction_style);

// What one run should do.
struct Expected {
    std::string out;
    int status = -1;
    std::vector<Inputs> inputs;          // per cycle begun
    std::vector<bool> beyond_double;     // per cycle: doubles would have left the exact range
    std::string stopped_at;              // the matrix whose inversion met a zero pivot
    bool too_large = false;
};

// Values given on the command line in place of drawn ones (--matrix,
// --scalar): every value is still drawn, and a given one replaces it; given
// matrices bring their size, and no size is drawn.
struct Given {
    std::optional<Mat> a;  // m where the program calls it m
    std::optional<Mat> b;
    std::optional<Frac> k;
};

// Runs the program's shell and demonstrations on the model, given the size
// arguments, the seed, the whole of standard input and any given values.
Expected simulate(const Program& p, const std::vector<std::string>& args, long seed,
                  std::string_view input, const HelpLines& lines, const Given& given = {});

}  // namespace oracle
