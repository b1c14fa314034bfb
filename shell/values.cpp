/*
 * Turns the text of --matrix and --scalar into fractions held in a given, and checks them against
 * the program's description. readmatrix and readscalar hand each piece of text to readentry, and
 * entryerror words its fault as a usage error; a value is marked as given once its reader has
 * accepted it whole. checkgiven has to run after the options are read, since it compares the
 * matrices with each other and with the size arguments. Later, place copies an accepted matrix
 * into a working one, and writevalue turns a fraction back into text.
 */
#include <shell/values.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <shell/options.hpp>

namespace shell {

namespace {

// Members must stay below 2^53 in magnitude, where doubles hold every whole number.
constexpr std::uint64_t limit = std::uint64_t{1} << 53;

enum class fault { none, not_a_number, fraction_in_whole, no_denominator, zero_denominator, too_large };

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits from s to end, at least one: false otherwise. A value of
// 2^53 or more is held as 2^53.
bool digits(const char*& s, const char* end, std::uint64_t& value) {
    value = 0;
    const char* start = s;
    // Growth stops at 2^53, so the last step stays below 10 * 2^53 + 10, well inside 64 bits. The
    // scan still runs on, leaving s behind the last digit for the caller's next check.
    for (; s < end && digit(*s); ++s)
        if (value < limit) value = value * 10 + static_cast<std::uint64_t>(*s - '0');
    if (value > limit) value = limit;
    return s > start;
}

// One entry, text to end: a whole number with an optional sign, or, where
// fractions are taken, n/d with d a positive whole number. A zero keeps no sign.
fault readentry(const char* text, const char* end, bool fractions, ratmat::fraction& f) {
    const char* s = text;
    const bool negative = s < end && *s == '-';
    if (s < end && (*s == '-' || *s == '+')) ++s;
    std::uint64_t n = 0;
    std::uint64_t d = 1;
    if (!digits(s, end, n)) return fault::not_a_number;
    if (s < end && *s == '/') {
        ++s;
        if (s == end) return fractions ? fault::no_denominator : fault::fraction_in_whole;
        // The order of the checks decides the message: in a program of whole numbers 3/4 is
        // fraction_in_whole, but 3/x is not_a_number, because the text after the slash is read
        // first.
        if (!digits(s, end, d) || s != end) return fault::not_a_number;
        if (!fractions) return fault::fraction_in_whole;
        if (d == 0) return fault::zero_denominator;
    }
    if (s != end) return fault::not_a_number;
    // digits holds a larger value at exactly 2^53, so the comparison must include the limit
    // itself.
    if (n >= limit || d >= limit) return fault::too_large;
    const double magnitude = static_cast<double>(n);
    // f is written here alone, so a refused entry leaves the caller's fraction as it was. -3/4
    // gives {-3, 4}; -0 gives plain 0, since a negative zero would be printed as -0 by %.0f.
    f = {negative && n != 0 ? -magnitude : magnitude, static_cast<double>(d)};
    return fault::none;
}

// "invalid entry 'x' in matrix A (a whole number or n/d)" and the like; what
// names the value, e.g. "entry '%.*s' in matrix A".
bool entryerror(const program& p, const char* option, fault f, const char* what, const char* text,
                const char* end, const char* where) {
    // An entry of a matrix is a stretch of a longer argument with no terminator at end, so it is
    // printed by its length.
    const int length = static_cast<int>(end - text);
    char reason[96];
    switch (f) {
    case fault::none:
        return true;
    case fault::not_a_number:
        std::snprintf(reason, sizeof reason, " (%s)",
                      p.entries.whole_numbers() ? "a whole number" : "a whole number or n/d");
        break;
    case fault::fraction_in_whole: {
        char other[16];
        othervariant(p, other, sizeof other);
        std::snprintf(reason, sizeof reason, ": %s takes whole numbers, %s fractions", p.name, other);
        break;
    }
    case fault::no_denominator:
        std::snprintf(reason, sizeof reason, ": no denominator");
        break;
    case fault::zero_denominator:
        std::snprintf(reason, sizeof reason, ": a denominator of 0");
        break;
    case fault::too_large:
        std::snprintf(reason, sizeof reason, ": 2^53 or more in magnitude");
        break;
    }
    usageerror(p, "option '--%s': invalid %s '%.*s'%s%s", option, what, length, text, where, reason);
    return false;
}

// The inputs' names for a message: "A and B", or "m".
void names(const program& p, char* text, std::size_t size) {
    const auto& inputs = p.demo->inputs;
    // Counts on a description with one or two inputs: the second branch reads inputs[1] and names
    // nothing after it.
    if (inputs.size() == 1)
        std::snprintf(text, size, "%s", inputs[0].name);
    else
        std::snprintf(text, size, "%s and %s", inputs[0].name, inputs[1].name);
}

// "2 x 3"
void shape(int rows, int columns, char* text, std::size_t size) {
    std::snprintf(text, size, "%d x %d", rows, columns);
}

bool fits(const sizerule& rule, int rows, int columns) {
    const bool square = rule.dimensions == 1;
    // A size out of range is refused here, while givensize clamps a size argument: under
    // square_2_3 a 4 x 4 matrix fails, but the argument 4 means 3.
    return (!square || rows == columns) && rows >= rule.low && rows <= rule.high && columns >= rule.low &&
           columns <= rule.high;
}

}  // namespace

bool readmatrix(const program& p, const char* value, given& g) {
    const auto& inputs = p.demo->inputs;
    const char* equals = std::strchr(value, '=');
    const char* name = value;
    const char* name_end = equals != nullptr ? equals : value;
    while (name < name_end && blank(*name)) ++name;
    while (name_end > name && blank(name_end[-1])) --name_end;
    // A value without '=' ends up here too, because its name was left empty; past this check
    // equals is therefore not null.
    if (name == name_end) {
        usageerror(p, "option '--matrix': '%s' names no matrix (NAME=ROWS, as in '%s=1 2; 3 4')", value,
                   inputs[0].name);
        return false;
    }
    int index = -1;
    // The name inside value has no terminator of its own. Without the comparison of lengths, a
    // mere prefix of an input's name would match.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (std::strlen(inputs[i].name) == static_cast<std::size_t>(name_end - name) &&
            std::strncmp(inputs[i].name, name, static_cast<std::size_t>(name_end - name)) == 0)
            index = static_cast<int>(i);
    if (index < 0) {
        char known[16];
        names(p, known, sizeof known);
        usageerror(p, "option '--matrix': %s has no matrix '%.*s' (its %s %s)", p.name,
                   static_cast<int>(name_end - name), name, inputs.size() == 1 ? "matrix is" : "matrices are",
                   known);
        return false;
    }
    const char* matrix = inputs[static_cast<std::size_t>(index)].name;
    givenmatrix& m = g.matrices[index];
    if (m.present) {
        usageerror(p, "option '--matrix': matrix %s given twice", matrix);
        return false;
    }

    // Rows separated by ';', entries by blanks; entries beyond the largest
    // order are read and counted, not kept.
    const char* s = equals + 1;
    const bool fractions = !p.entries.whole_numbers();
    int rows = 0;
    int columns = 0;
    const char* rest = s;
    while (blank(*rest)) ++rest;
    // Without this check a text of blanks alone would be reported as an empty row 1.
    if (*rest == '\0') {
        usageerror(p, "option '--matrix': matrix %s has no entries", matrix);
        return false;
    }
    char where[32];
    std::snprintf(where, sizeof where, " in matrix %s", matrix);
    // Each pass reads one row. "1 2; 3 4" counts 2 entries, stops at the ';', steps over it,
    // counts 2 more and leaves at the terminator with rows and columns both 2.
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
            // The stride is largest_order whatever the matrix's real width, because columns is
            // unknown until row 1 ends. Counting goes on beyond the kept part so that the messages
            // and the size check see the true size.
            if (rows < largest_order && count < largest_order) {
                double* e = m.entries + 2 * (rows * largest_order + count);
                e[0] = f.numerator;
                e[1] = f.denominator;
            }
            ++count;
        }
        ++rows;
        // A closing ';' also leads here: after "1 2;" a second row is begun and found empty.
        if (count == 0) {
            usageerror(p, "option '--matrix': row %d of matrix %s is empty", rows, matrix);
            return false;
        }
        if (rows == 1) columns = count;
        if (count != columns) {
            usageerror(p, "option '--matrix': row %d of matrix %s has %d %s, row 1 has %d", rows, matrix, count,
                       count == 1 ? "entry" : "entries", columns);
            return false;
        }
        if (*s == '\0') break;
        ++s;  // the ';'
    }
    const sizerule& rule = *p.size;
    // Entries beyond largest_order were dropped, so an accepted matrix is complete as long as the
    // rule's high does not exceed largest_order.
    if (!fits(rule, rows, columns)) {
        char is[24];
        shape(rows, columns, is, sizeof is);
        if (rule.dimensions == 1)
            usageerror(p, "option '--matrix': matrix %s is %s; %s takes square matrices of order %d to %d", matrix,
                       is, p.name, rule.low, rule.high);
        else
            usageerror(p, "option '--matrix': matrix %s is %s; %s takes %d to %d rows and %d to %d columns",
                       matrix, is, p.name, rule.low, rule.high, rule.low, rule.high);
        return false;
    }
    // Kept with the rows of the largest order; placed with the matrix's own.
    m.present = true;
    // Set after the last check: a matrix refused earlier may have left entries behind, but it does
    // not count as present.
    m.rows = rows;
    m.columns = columns;
    return true;
}

bool readscalar(const program& p, const char* value, given& g) {
    if (!p.demo->scalar) {
        usageerror(p, "option '--scalar': %s has no scalar k", p.name);
        return false;
    }
    const char* end = value + std::strlen(value);
    // The scalar follows the rule of the matrix entries, so a program of whole numbers refuses
    // 1/2. Blanks are not skipped here: " 3" is not_a_number.
    const fault bad = readentry(value, end, !p.entries.whole_numbers(), g.k);
    if (bad != fault::none) return entryerror(p, "scalar", bad, "scalar", value, end, "");
    g.scalar = true;
    return true;
}

bool checkgiven(const program& p, const given& g, int argc, const char* const* argv) {
    const auto& inputs = p.demo->inputs;
    int present = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) present += g.matrices[i].present ? 1 : 0;
    // With no matrix given the inputs are drawn, and there is nothing to compare with the size
    // arguments.
    if (present == 0) return true;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (g.matrices[i].present) continue;
        char all[16];
        names(p, all, sizeof all);
        usageerror(p, "option '--matrix': matrix %s is missing; %s needs %s", inputs[i].name, p.name, all);
        return false;
    }
    const givenmatrix& first = g.matrices[0];
    char is[24];
    shape(first.rows, first.columns, is, sizeof is);
    // Comparing each matrix with the first is enough to make them all equal in size.
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        const givenmatrix& m = g.matrices[i];
        if (m.rows == first.rows && m.columns == first.columns) continue;
        char other[24];
        shape(m.rows, m.columns, other, sizeof other);
        usageerror(p, "option '--matrix': matrix %s is %s and matrix %s %s; %s takes matrices of one size",
                   inputs[0].name, is, inputs[i].name, other, p.name);
        return false;
    }
    dimensions size{};
    // givensize returns the clamped size, so under square_2_4 the argument 9 agrees with a 4 x 4
    // matrix. Its success also vouches for the argv words that the messages print as typed.
    if (givensize(*p.size, argc, argv, size) && (size.rows != first.rows || size.columns != first.columns)) {
        if (p.size->dimensions == 1)
            usageerror(p, "option '--matrix': matrix %s is %s, but the size argument is %s", inputs[0].name, is,
                       argv[1]);
        else
            usageerror(p, "option '--matrix': matrix %s is %s, but the size arguments are %s %s", inputs[0].name,
                       is, argv[1], argv[2]);
        return false;
    }
    return true;
}

void othervariant(const program& p, char* name, std::size_t size) {
    std::snprintf(name, size, "%s", p.name);
    // Taken from the copy, which may have been cut to size. The name needs at least one character,
    // or last would wrap around.
    const std::size_t last = std::strlen(name) - 1;
    name[last] = name[last] == 'z' ? 'q' : 'z';
}

void place(const givenmatrix& g, ratmat::rmatrix* m) {
    for (int i = 0; i < g.rows; ++i)
        for (int c = 0; c < g.columns; ++c) {
            // The two sides have different strides: the given matrix keeps room for largest_order
            // fractions a row, while m->width already counts doubles. With a width of 6, row 1,
            // column 2 lands at doubles 10 and 11.
            const double* e = g.entries + 2 * (i * largest_order + c);
            double* to = m->data + i * m->width + 2 * c;
            to[0] = e[0];
            to[1] = e[1];
        }
}

void writevalue(char* text, int size, double numerator, double denominator) {
    // A denominator of 1 is left out, so {3, 1} becomes "3" and {-3, 4} becomes "-3/4", both forms
    // that readentry takes back.
    if (denominator == 1)
        std::snprintf(text, static_cast<std::size_t>(size), "%.0f", numerator);
    else
        std::snprintf(text, static_cast<std::size_t>(size), "%.0f/%.0f", numerator, denominator);
}

}  // namespace shell
