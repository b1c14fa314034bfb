#pragma once
// Reads the labelled matrices back out of a program's output.

#include <string>
#include <string_view>
#include <vector>

#include "model.hpp"

namespace e2e {

struct Shown {
    std::string label;   // the label's text without its leading blanks, e.g. "A :"
    int label_blanks = 0;
    bool gap = false;    // an empty line between the label and the first row
    std::vector<std::vector<std::string>> rows;  // entries as printed: "3/6", "-0"
    int cycle = 0;       // demonstration, from 0
    int screen = 0;      // screen within the whole output, from 0 (the help screen)
    std::string text;    // the rows as printed, from the newline before the first

    Dims dims() const;
    Mat values() const;  // entries as fractions; integer style gives n/1
};

std::vector<Shown> parse(std::string_view out);

// The shown matrices of one demonstration.
std::vector<Shown> of_cycle(const std::vector<Shown>& all, int cycle);

// The first shown matrix with this label in a demonstration, or nullptr.
const Shown* find(const std::vector<Shown>& all, int cycle, std::string_view label,
                  int nth = 0);

// The first matrix shown in a demonstration, or nullptr.
const Shown* first_matrix(const std::vector<Shown>& all, int cycle);

// Counts the occurrences of a text in another.
int count(std::string_view text, std::string_view what);

}  // namespace e2e
