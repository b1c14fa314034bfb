/*
 * Turns the text of the matrix and scalar options into fractions held in a given, and refuses bad
 * input with a usage error. readmatrix splits its value into name, rows and entries; it and
 * readscalar hand each entry to readentry, whose fault entryerror puts into words. checkgiven
 * compares the matrices with one another and with the size arguments, so it has to run once all
 * options are read. After that, place copies a matrix into working storage, and writevalue writes
 * a number back in the form readentry accepts.
 */
#include <shell/values.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <shell/usage.hpp>

namespace shell {

namespace {

// Members must stay below 2^53 in magnitude, where doubles hold every whole number.
constexpr std::uint64_t limit = std::uint64_t{1} << 53;

// readentry returns one of these instead of printing, because the option and the matrix name that
// belong in the message are known to its callers.
enum class fault { none, not_a_number, fraction_in_whole, no_denominator, zero_denominator, too_large };

// A newline is a blank like any other and does not end a row: "1 2", a newline and "3 4" make one
// row of four entries.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits from s to end, at least one: false otherwise. A value of
// 2^53 or more is held as 2^53.
bool digits(const char*& s, const char* end, std::uint64_t& value) {
    value = 0;
    const char* start = s;
    // s moves on past the digits even when value has stopped growing, so the caller still finds
    // the true end of the number. The test before the multiplication rules out overflow: a value
    // below 2^53, times 10 plus 9, is far below 2^64.
    for (; s < end && digit(*s); ++s)
        if (value < limit) value = value * 10 + static_cast<std::uint64_t>(*s - '0');
    // The last step can overshoot: 9007199254740993 is 2^53 + 1 and is brought back to 2^53, which
    // readentry then refuses.
    if (value > limit) value = limit;
    return s > start;
}

// One entry, text to end: a whole number with an optional sign, or, where
// fractions are taken, n/d with d a positive whole number. A zero keeps its
// sign: -0 is kept as typed, as the screens then show it.
fault readentry(const char* text, const char* end, bool fractions, ratmat::fraction& f) {
    // For "-4/6", negative is set, n becomes 4, s stops at the '/', d becomes 6 and f is {-4, 6}.
    // On a fault f is left as it was.
    const char* s = text;
    const bool negative = s < end && *s == '-';
    if (s < end && (*s == '-' || *s == '+')) ++s;
    std::uint64_t n = 0;
    std::uint64_t d = 1;
    if (!digits(s, end, n)) return fault::not_a_number;
    if (s < end && *s == '/') {
        ++s;
        if (s == end) return fractions ? fault::no_denominator : fault::fraction_in_whole;
        // Form is judged before kind: "1/x" is not a number even where fractions are refused,
        // while "1/2" there is fraction_in_whole.
        if (!digits(s, end, d) || s != end) return fault::not_a_number;
        if (!fractions) return fault::fraction_in_whole;
        if (d == 0) return fault::zero_denominator;
    }
    // Catches what follows a whole number, as in "12x" or "1.5"; after a fraction s is already at
    // end.
    if (s != end) return fault::not_a_number;
    // Size is tested last, so that a long but malformed entry is reported for its form. digits
    // holds large values at exactly 2^53, hence >= and not >.
    if (n >= limit || d >= limit) return fault::too_large;
    const double magnitude = static_cast<double>(n);
    // The sign is applied to the double because an integer zero has none: "-0" gives n = 0 and
    // then -0.0.
    f = {negative ? -magnitude : magnitude, static_cast<double>(d)};
    return fault::none;
}

// "option '--matrix': invalid entry 'x' in matrix A (a whole number or n/d)"
// and the like: what names the value ("entry", "scalar"), where the matrix
// it is in (" in matrix A", or "").
bool entryerror(const program& p, const char* option, fault f, const char* what, const char* text,
                const char* end, const char* where) {
    // The result can be returned straight from a reader: true for no fault, false once the message
    // is out.
    if (f == fault::none) return true;
    message m(p);
    m << "option '--" << option << "': invalid " << what << " " << quoted(text, end) << where;
    switch (f) {
    case fault::none:
        break;
    case fault::not_a_number:
        m << (p.entries.whole_numbers() ? " (a whole number)" : " (a whole number or n/d)");
        break;
    case fault::fraction_in_whole: {
        char other[16];
        othervariant(p, other, sizeof other);
        m << ": " << p.name << " takes whole numbers, " << other << " fractions";
        break;
    }
    case fault::no_denominator:
        m << ": no denominator";
        break;
    case fault::zero_denominator:
        m << ": a denominator of 0";
        break;
    case fault::too_large:
        m << ": 2^53 or more in magnitude";
        break;
    }
    m.endusage();
    return false;
}

// The inputs' names for a message: "A and B", or "m".
void names(const program& p, char* text, std::size_t size) {
    // Expects one or two inputs: with any number other than one, inputs[0] and inputs[1] are both
    // read.
    const auto& inputs = p.demo->inputs;
    if (inputs.size() == 1)
        std::snprintf(text, size, "%s", inputs[0].name);
    else
        std::snprintf(text, size, "%s and %s", inputs[0].name, inputs[1].name);
}

bool fits(const sizerule& rule, int rows, int columns) {
    // A rule of one dimension gives an order, so rows and columns must agree. With low 2 and high
    // 5, 2 x 3 fits a rule of two dimensions but not of one.
    const bool square = rule.dimensions == 1;
    return (!square || rows == columns) && rows >= rule.low && rows <= rule.high && columns >= rule.low &&
           columns <= rule.high;
}

}  // namespace

// present is set as the last act, after every check, so a refused value never counts as given even
// though some entries may already be stored.
bool readmatrix(const program& p, const char* value, given& g) {
    const auto& inputs = p.demo->inputs;
    const char* equals = std::strchr(value, '=');
    const char* name = value;
    // Without a '=' the name is the empty range at value, so "1 2" and "=1 2" both end in the
    // message below. Past that message equals is not null.
    const char* name_end = equals != nullptr ? equals : value;
    while (name < name_end && blank(*name)) ++name;
    while (name_end > name && blank(name_end[-1])) --name_end;
    if (name == name_end) {
        usageerror(p, "option '--matrix': ", quoted(value), " names no matrix (NAME=ROWS, as in '", inputs[0].name,
                   "=1 2; 3 4')");
        return false;
    }
    int index = -1;
    // The lengths are compared first because the typed name is not NUL-terminated at name_end, and
    // strncmp alone would accept a mere prefix of a matrix name.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (std::strlen(inputs[i].name) == static_cast<std::size_t>(name_end - name) &&
            std::strncmp(inputs[i].name, name, static_cast<std::size_t>(name_end - name)) == 0)
            index = static_cast<int>(i);
    if (index < 0) {
        char known[16];
        names(p, known, sizeof known);
        usageerror(p, "option '--matrix': ", p.name, " has no matrix ", quoted(name, name_end), " (its ",
                   inputs.size() == 1 ? "matrix is " : "matrices are ", known, ")");
        return false;
    }
    const char* matrix = inputs[static_cast<std::size_t>(index)].name;
    givenmatrix& m = g.matrices[index];
    if (m.present) {
        usageerror(p, "option '--matrix': matrix ", matrix, " given twice");
        return false;
    }

    // Rows separated by ';', entries by blanks; entries beyond the largest
    // order are read and counted, not kept.
    const char* s = equals + 1;
    const bool fractions = !p.entries.whole_numbers();
    int rows = 0;
    int columns = 0;
    // Looks ahead without moving s, so that a value of blanks alone gets its own message and not
    // the one for an empty row 1.
    const char* rest = s;
    while (blank(*rest)) ++rest;
    if (*rest == '\0') {
        usageerror(p, "option '--matrix': matrix ", matrix, " has no entries");
        return false;
    }
    char where[32];
    std::snprintf(where, sizeof where, " in matrix %s", matrix);
    // One turn per row, and in the inner loop one per entry. "1 2; 3 4" gives count 2 at the ';',
    // which sets columns to 2, then count 2 again at the NUL, which ends the loop with rows 2.
    for (;;) {
        int count = 0;
        for (;;) {
            while (blank(*s)) ++s;
            if (*s == '\0' || *s == ';') break;
            const char* start = s;
            while (*s != '\0' && *s != ';' && !blank(*s)) ++s;
            ratmat::fraction f{};
            const fault bad = readentry(start, s, fractions, f);
            if (bad != fault::none) return entryerror(p, "matrix", bad, "entry", start, s, where);
            // The bound keeps set() inside the fixed storage, while count and rows go on growing
            // so that the size message below states what was typed.
            if (rows < largest_order && count < largest_order) m.set(rows, count, f);
            ++count;
        }
        ++rows;
        // A ';' at the end opens one more row: "1 2;" fails here with row 2 empty.
        if (count == 0) {
            usageerror(p, "option '--matrix': row ", rows, " of matrix ", matrix, " is empty");
            return false;
        }
        if (rows == 1) columns = count;
        if (count != columns) {
            usageerror(p, "option '--matrix': row ", rows, " of matrix ", matrix, " has ", count,
                       count == 1 ? " entry" : " entries", ", row 1 has ", columns);
            return false;
        }
        if (*s == '\0') break;
        ++s;  // the ';'
    }
    const sizerule& rule = *p.size;
    if (!fits(rule, rows, columns)) {
        if (rule.dimensions == 1)
            usageerror(p, "option '--matrix': matrix ", matrix, " is ", rows, " x ", columns, "; ", p.name,
                       " takes square matrices of order ", rule.low, " to ", rule.high);
        else
            usageerror(p, "option '--matrix': matrix ", matrix, " is ", rows, " x ", columns, "; ", p.name, " takes ",
                       rule.low, " to ", rule.high, " rows and ", rule.low, " to ", rule.high, " columns");
        return false;
    }
    // Kept with the rows of the largest order; placed with the matrix's own.
    m.present = true;
    m.rows = rows;
    m.columns = columns;
    return true;
}

bool readscalar(const program& p, const char* value, given& g) {
    const char* end = value + std::strlen(value);
    // The value is one entry as a whole. Blanks are not skipped here, so " 3" is not a number.
    const fault bad = readentry(value, end, !p.entries.whole_numbers(), g.k);
    if (bad != fault::none) return entryerror(p, "scalar", bad, "scalar", value, end, "");
    g.scalar = true;
    return true;
}

bool checkgiven(const program& p, const given& g, int argc, const char* const* argv) {
    const auto& inputs = p.demo->inputs;
    int present = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) present += g.matrices[i].present ? 1 : 0;
    // With no matrix given there is nothing to compare, and the size arguments stand alone.
    if (present == 0) return true;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (g.matrices[i].present) continue;
        char all[16];
        names(p, all, sizeof all);
        usageerror(p, "option '--matrix': matrix ", inputs[i].name, " is missing; ", p.name, " needs ", all);
        return false;
    }
    const givenmatrix& first = g.matrices[0];
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        const givenmatrix& m = g.matrices[i];
        if (m.rows == first.rows && m.columns == first.columns) continue;
        usageerror(p, "option '--matrix': matrix ", inputs[0].name, " is ", first.rows, " x ", first.columns,
                   " and matrix ", inputs[i].name, " ", m.rows, " x ", m.columns, "; ", p.name,
                   " takes matrices of one size");
        return false;
    }
    dimensions size{};
    // givensize fills size only where the arguments set one, so its result is tested before size
    // is compared.
    if (givensize(*p.size, argc, argv, size) && (size.rows != first.rows || size.columns != first.columns)) {
        // The arguments as read, before any clamping.
        if (p.size->dimensions == 1)
            usageerror(p, "option '--matrix': matrix ", inputs[0].name, " is ", first.rows, " x ", first.columns,
                       ", but the size argument is ", argvalue(argv[1]));
        else
            usageerror(p, "option '--matrix': matrix ", inputs[0].name, " is ", first.rows, " x ", first.columns,
                       ", but the size arguments are ", argvalue(argv[1]), " ", argvalue(argv[2]));
        return false;
    }
    return true;
}

void othervariant(const program& p, char* name, std::size_t size) {
    std::snprintf(name, size, "%s", p.name);
    // The name must not be empty, or this index would wrap. A final 'z' becomes 'q', and any other
    // letter becomes 'z'.
    const std::size_t last = std::strlen(name) - 1;
    name[last] = name[last] == 'z' ? 'q' : 'z';
}

// Copies entry by entry because the row widths differ: for a 2 x 3 matrix, entry (1, 0) starts at
// double 10 in the given storage, whose rows hold 10 doubles, but at double 6 in m.
void place(const givenmatrix& g, ratmat::rmatrix* m) {
    for (int i = 0; i < g.rows; ++i)
        for (int c = 0; c < g.columns; ++c) ratmat::setfraction(m, i, c, g.at(i, c));
}

void writevalue(char* text, int size, double numerator, double denominator) {
    // "%.0f" writes whole doubles without an exponent and keeps the sign of -0.0, so readentry
    // reads back the same pair.
    if (denominator == 1)
        std::snprintf(text, static_cast<std::size_t>(size), "%.0f", numerator);
    else
        std::snprintf(text, static_cast<std::size_t>(size), "%.0f/%.0f", numerator, denominator);
}

}  // namespace shell
