/*
 * Counts phrases in a transcript and measures the first matrix shown before each stop prompt.
 * shown_sizes cuts the text at the prompts and walks each piece line by line; entries decides
 * whether a line is a matrix row, using digits for the numbers.
 */
#include "shapes.hpp"

namespace hostile {

std::size_t count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

namespace {

bool digits(std::string_view s, std::size_t& i) {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
}

// The number of entries of a matrix row (blank-separated n or n/d, n signed),
// 0 for any other line.
int entries(std::string_view line) {
    int n = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) return n;
        // Entries must be set apart by blanks: "3 4" has two, while "3x" or "1-2" makes the whole
        // line count 0.
        if (n > 0 && line[i - 1] != ' ') return 0;
        if (line[i] == '-') ++i;
        if (!digits(line, i)) return 0;
        // The slash is stepped over before digits runs, so "3/" and "1/-2" are both rejected.
        if (i < line.size() && line[i] == '/' && !digits(line, ++i)) return 0;
        ++n;
    }
}

}  // namespace

std::vector<shape> shown_sizes(std::string_view transcript) {
    std::vector<shape> sizes;
    std::size_t begin = 0;
    for (std::size_t end = transcript.find(stop_prompt); end != std::string_view::npos;
         begin = end + stop_prompt.size(), end = transcript.find(stop_prompt, begin)) {
        // The first run of matrix rows in this demonstration.
        shape s;
        std::size_t line_begin = begin;
        while (line_begin < end) {
            std::size_t line_end = transcript.find('\n', line_begin);
            if (line_end == std::string_view::npos || line_end > end) line_end = end;
            const int n = entries(transcript.substr(line_begin, line_end - line_begin));
            if (n > 0) {
                // The first row alone sets the width; later rows only add to the height, even if
                // their width differs.
                if (s.rows == 0) s.columns = n;
                ++s.rows;
            } else if (s.rows > 0) {
                break;
            }
            line_begin = line_end + 1;
        }
        sizes.push_back(s);
    }
    return sizes;
}

}  // namespace hostile
