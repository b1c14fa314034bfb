/*
 * Turns a program's printed output back into labelled matrices that tests can query. The parser
 * knows a label by its closing colon and a row by entries that all read as integers or fractions,
 * and stamps each label with the demonstration and screen counted so far. Entries stay as printed
 * text until they are converted to fractions on request, so tests can compare both bytes and
 * values. The lookups scan the list in printed order.
 */
#include "transcript.hpp"

#include <cctype>
#include <stdexcept>

namespace e2e {
namespace {

// A lone "-" fails because nothing is left after the sign, while "-0" passes.
bool whole(std::string_view s) {
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool entry(std::string_view s) {
    auto slash = s.find('/');
    if (slash == std::string_view::npos) return whole(s);
    // The order matters: "3/" fails on its empty denominator before s[slash + 1] is read. "-3/6"
    // passes and "3/-6" does not.
    return whole(s.substr(0, slash)) && whole(s.substr(slash + 1)) && s[slash + 1] != '-';
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) w.emplace_back(line.substr(start, i - start));
    }
    return w;
}

bool row_line(std::string_view line) {
    if (line.empty() || line[0] != ' ') return false;
    auto w = words(line);
    if (w.empty()) return false;
    for (const auto& x : w)
        if (!entry(x)) return false;
    return true;
}

bool label_line(std::string_view line) {
    auto end = line.find_last_not_of(' ');
    return end != std::string_view::npos && line[end] == ':';
}

wide number(std::string_view s) {
    bool neg = !s.empty() && s[0] == '-';
    if (neg) s.remove_prefix(1);
    wide v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return neg ? -v : v;
}

Whole whole_of(std::string_view s) {
    Whole w{number(s)};
    // The number read from "-0" is plain 0, so the printed sign survives only in this flag.
    w.negative_zero = s == "-0";
    return w;
}

}  // namespace

Dims Shown::dims() const {
    return {static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size())};
}

Mat Shown::values() const {
    Dims d = dims();
    Mat m(d.rows, d.cols);
    for (int i = 0; i < d.rows; ++i) {
        // The column count comes from the first row, so a later row of another length is rejected
        // before its entries are indexed.
        if (static_cast<int>(rows[static_cast<std::size_t>(i)].size()) != d.cols)
            throw std::runtime_error("ragged matrix under " + label);
        for (int c = 0; c < d.cols; ++c) {
            std::string_view s = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
            auto slash = s.find('/');
            Frac f;
            f.n = whole_of(s.substr(0, slash));
            f.d = slash == std::string_view::npos ? Whole{1} : whole_of(s.substr(slash + 1));
            m.at(i, c) = f;
        }
    }
    return m;
}

std::vector<Shown> parse(std::string_view out) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        std::size_t end = out.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(out.substr(start));
            break;
        }
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    std::vector<Shown> shown;
    int cycle = 0, screen = 0, empty_run = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty()) {
            // A run counts once, at its thirtieth empty line: 45 in a row still advance screen by
            // 1.
            if (++empty_run == 30) ++screen;
            continue;
        }
        empty_run = 0;
        if (line == " Press 'X' Return to stop") {
            ++cycle;
            continue;
        }
        if (!label_line(line) || row_line(line)) continue;
        Shown s;
        std::size_t first = line.find_first_not_of(' ');
        s.label_blanks = static_cast<int>(first);
        s.label = std::string(line.substr(first));
        while (!s.label.empty() && s.label.back() == ' ') s.label.pop_back();
        s.cycle = cycle;
        s.screen = screen;
        std::size_t j = i + 1;
        // The empty line is a gap only when a row follows it; otherwise the label keeps no rows.
        if (j < lines.size() && lines[j].empty() && j + 1 < lines.size() && row_line(lines[j + 1])) {
            s.gap = true;
            ++j;
        }
        for (; j < lines.size() && row_line(lines[j]); ++j) {
            s.rows.push_back(words(lines[j]));
            s.text += '\n';
            s.text += lines[j];
        }
        // The loop's ++i makes up for the 1 taken off, so scanning resumes just after the rows.
        if (!s.rows.empty()) i = j - 1;
        shown.push_back(std::move(s));
    }
    return shown;
}

std::vector<Shown> of_cycle(const std::vector<Shown>& all, int cycle) {
    std::vector<Shown> v;
    for (const auto& s : all)
        if (s.cycle == cycle) v.push_back(s);
    return v;
}

const Shown* find(const std::vector<Shown>& all, int cycle, std::string_view label, int nth) {
    // nth drops only when cycle and label both match, so 1 gives the second match. The result
    // points into all, which must outlive it unchanged.
    for (const auto& s : all)
        if (s.cycle == cycle && s.label == label && nth-- == 0) return &s;
    return nullptr;
}

const Shown* first_matrix(const std::vector<Shown>& all, int cycle) {
    for (const auto& s : all)
        if (s.cycle == cycle && !s.rows.empty()) return &s;
    return nullptr;
}

int count(std::string_view text, std::string_view what) {
    int n = 0;
    // Moving on by one character counts overlapping matches: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace e2e
