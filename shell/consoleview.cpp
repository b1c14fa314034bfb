/*
 * Writes the screens of a demonstration to standard output as text for a terminal. Plain matrices
 * go to the library's printm in the program's style; augmented ones are laid out here, closer
 * together when a row would pass the line. The helpers for values, row operations and messages
 * write into a caller's buffer and cut what does not fit. The class keeps only a reference to the
 * program, so a screen takes shape by the order of the calls, a label before its matrix.
 */
#include <shell/consoleview.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <ratmat/ratmat.hpp>
#include <shell/console.hpp>

namespace shell {

namespace {

// The widest line a screen writes: the terminal's 80 columns, less the cursor's.
constexpr int line_width = 79;

bool integer_style(const program& p) { return p.display == ratmat::style::integer; }

}  // namespace

void stylevalue(const program& p, ratmat::fraction f, char* text, int size) {
    const auto room = static_cast<std::size_t>(size);
    if (integer_style(p))
        std::snprintf(text, room, "%.0f", f.numerator);
    else
        std::snprintf(text, room, "%.0f/%.0f", f.numerator, f.denominator);
}

// Leading blanks go by the test n == 0, later ones of a run by the last character written, and one
// at the end by the second loop. size must be at least 1, for the closing null.
std::size_t oneline(const char* text, char* line, std::size_t size) {
    std::size_t n = 0;
    for (const char* s = text; *s != '\0' && n + 1 < size; ++s) {
        const bool blank = *s == ' ' || *s == '\n';
        if (blank && (n == 0 || line[n - 1] == ' ')) continue;
        line[n++] = blank ? ' ' : *s;
    }
    while (n > 0 && line[n - 1] == ' ') --n;
    line[n] = '\0';
    return n;
}

void rowoptext(const program& p, const rowop& op, char* text, int size) {
    const auto room = static_cast<std::size_t>(size);
    // Room for two numbers of 309 digits, the longest a finite double writes, with their signs and
    // the slash.
    char factor[720];
    if (op.target == op.source) {
        stylevalue(p, op.factor, factor, sizeof factor);
        std::snprintf(text, room, "R%d := %s R%d", op.target + 1, factor, op.target + 1);
        return;
    }
    // The sign moves into the operator and the factor is written without it: -3/2 gives "R2 - 3/2
    // R1", and -3/-2 gives "+ 3/2".
    const bool negative = std::signbit(op.factor.numerator) != std::signbit(op.factor.denominator);
    stylevalue(p, {std::fabs(op.factor.numerator), std::fabs(op.factor.denominator)}, factor, sizeof factor);
    std::snprintf(text, room, "R%d := R%d %c %s R%d", op.target + 1, op.target + 1, negative ? '-' : '+', factor,
                  op.source + 1);
}

void consolescreens::clear(const working*) { clearconsole(); }

void consolescreens::pause() { shell::pause(p_); }

// The k line ends at column 60 while k fits its places: 50 blanks after a
// whole k, 48 after a denominator of one digit; a wider k moves "k :" on.
void consolescreens::kline(ratmat::fraction k) {
    if (integer_style(p_))
        std::printf(" %6.0f%50sk :\n\n", k.numerator, "");
    else
        std::printf(" %6.0f/%.0f%48sk :\n\n", k.numerator, k.denominator, "");
}

void consolescreens::label(const shell::label& l) {
    std::printf("%s%*s%s", l.newline ? "\n" : "", l.blanks, "", l.text);
}

void consolescreens::show(const ratmat::rmatrix* m) {
    if (integer_style(p_))
        ratmat::printm<ratmat::style::integer>(m);
    else
        ratmat::printm<ratmat::style::fraction>(m);
}

// Each row's entries as printm writes them, the halves parted by " |"; where
// that is wider than a line, each column as wide as its widest entry.
void consolescreens::augmented(const ratmat::rmatrix* m) {
    // An entry takes two doubles, numerator and denominator, so a width of 12 is 6 columns, with
    // the bar before column index 3.
    const int columns = m->width / 2, half = columns / 2;
    char entry[1400];
    const auto fixed = [&](ratmat::fraction f) {
        return integer_style(p_) ? std::snprintf(entry, sizeof entry, " %6.0f", f.numerator)
                                 : std::snprintf(entry, sizeof entry, " %6.0f/%-6.0f", f.numerator, f.denominator);
    };
    int widest_row = 0;
    for (int r = 0; r < m->rows; ++r) {
        int row = 2;  // " |"
        for (int c = 0; c < columns; ++c) row += fixed(ratmat::fractionat(m, r, c));
        widest_row = std::max(widest_row, row);
    }
    // A fraction takes at least 14 characters here: 4 columns of small entries make 58 and stay
    // fixed, 6 make 86 and turn compact.
    const bool compact = widest_row > line_width;
    // Columns past this array are not measured; they print with width 0, unpadded.
    int width[2 * 5 * 2] = {};
    if (compact)
        for (int c = 0; c < columns && c < static_cast<int>(std::size(width)); ++c)
            for (int r = 0; r < m->rows; ++r) {
                stylevalue(p_, ratmat::fractionat(m, r, c), entry, sizeof entry);
                width[c] = std::max(width[c], static_cast<int>(std::strlen(entry)));
            }
    for (int r = 0; r < m->rows; ++r) {
        std::printf("\n");
        for (int c = 0; c < columns; ++c) {
            if (c == half) std::printf(compact ? "  |" : " |");
            if (compact) {
                stylevalue(p_, ratmat::fractionat(m, r, c), entry, sizeof entry);
                std::printf("  %*s", c < static_cast<int>(std::size(width)) ? width[c] : 0, entry);
            } else {
                fixed(ratmat::fractionat(m, r, c));
                std::printf("%s", entry);
            }
        }
    }
    std::printf("\n");
}

void consolescreens::transition(std::span<const rowop> ops, const ratmat::rmatrix*, const shell::label& l,
                                const ratmat::rmatrix* after) {
    char text[1500];
    for (const rowop& op : ops) {
        rowoptext(p_, op, text, sizeof text);
        std::printf("\n   %s", text);
    }
    if (ops.empty()) std::printf("\n   (no row changes)");
    std::printf("\n");
    label(l);
    show(after);
}

// A paragraph: its words wrapped to the line, one blank in from the edge.
void consolescreens::note(const sentence& s) {
    char text[4096];
    std::size_t length = 0;
    // The pieces are joined before wrapping, so that a word begun in one piece and ended in the
    // next stays whole. Text past 4095 characters is dropped.
    for (const sentence::piece& piece : s.pieces())
        for (const char* c = piece.text; *c != '\0' && length + 1 < sizeof text; ++c) text[length++] = *c;
    text[length] = '\0';
    std::printf("\n");
    int column = 0;
    for (const char* w = text; *w != '\0';) {
        while (*w == ' ') ++w;
        const char* end = w;
        while (*end != '\0' && *end != ' ') ++end;
        const int word = static_cast<int>(end - w);
        if (word == 0) break;
        // The 1 is the blank before the word: from column 70 a word of 8 ends at 79 and stays, one
        // of 9 wraps. The test column > 0 keeps an overlong first word from leaving an empty line.
        if (column > 0 && column + 1 + word > line_width) {
            std::printf("\n");
            column = 0;
        }
        column += std::printf(" %.*s", word, w);
        w = end;
    }
    std::printf("\n");
}

}  // namespace shell
