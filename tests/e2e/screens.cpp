/*
 * Builds the full text that a program should print for given arguments, seed and input. simulate
 * writes the help screen, then repeats drawing, demonstration and stop prompt until the input says
 * stop or an error ends the run. Run holds the shared state: it reads the input one character at a
 * time and appends each screen to Expected. The transpose and zero-matrix identities follow row
 * tables filled from computed(), while the two inverse identities have methods of their own,
 * because an inversion can fail between two matrices. Such an end travels as a Stop exception up
 * to simulate.
 */
#include "screens.hpp"

#include <cctype>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>

namespace e2e {
namespace {

using I = Identity;
using S = SizeRule;

// n must not be negative, as the cast would turn it into a huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Pads on the right. Text that is already as wide or wider is returned whole, never cut, and
// right() does the same.
std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// ---------------------------------------------------------------- help

struct Title {
    // Blanks and text of the title line, then of the line of stars under it. For twice these are
    // 13 + 27 + 10 = 50 columns and 13 + 27 + 8 = 48.
    int before;
    std::string_view text;
    int after;
    int stars_before;
    int stars;
    int stars_after;
};

Title title(Identity id) {
    switch (id) {
        case I::inverse_transpose: return {2, "Inverse(Transpose(m)) = Transpose(Inverse(m))", 3, 2, 45, 1};
        case I::inverse_product: return {12, "invAB = invB invA", 21, 12, 17, 19};
        case I::sum: return {1, "transpose(A + B) = (transpose(A) + transpose(B))", 1, 1, 48, 0};
        case I::difference: return {1, "transpose(A - B) = (transpose(A) - transpose(B))", 1, 1, 48, 0};
        case I::scalar: return {10, "transpose(kA) - (k transpose(A))", 8, 10, 32, 6};
        case I::product: return {2, "transpose(AB) = (transpose(B) * transpose(A))", 3, 2, 44, 2};
        case I::twice: return {13, "m = transpose(transpose(m))", 10, 13, 27, 8};
        case I::zero_product: return {12, "Am0 = m0A = 0", 25, 12, 13, 23};
        case I::zero_sum: return {12, "A + m0 = m0 + A", 23, 12, 15, 21};
        case I::zero_negation: return {12, "m0 - A = -A", 27, 12, 11, 25};
        case I::zero_self: return {12, "A - A = 0", 29, 12, 9, 27};
    }
    return {};
}

// Each variant comes to 47 columns, and the blank that help_middle puts in front makes 48.
// zero_self names no m0, since it shows only A, but keeps the same width.
std::string size_line(const Program& p) {
    switch (p.rule) {
        case S::square_2_4: return "The size of mA : 2x2 ... 4x4." + blanks(18);
        case S::square_2_3: return "The size of mA : 2x2 ... 3x3." + blanks(18);
        default:
            return p.identity == I::zero_self ? "The size of mA,         : 1x1 ... 5x5." + blanks(9)
                                              : "The size of mA, m0      : 1x1 ... 5x5." + blanks(9);
    }
}

struct Example {
    int before;
    std::string text;  // empty: an empty example line
};

// Examples 6 and 8 to 11.
std::vector<Example> examples(const Program& p) {
    // The opening quote belongs to q, and each example closes it after the arguments, as in
    // "flptz.exe 2" -> mA 2x2.
    std::string q(1, '"');
    q += p.name;
    q += ".exe";
    switch (p.rule) {
        case S::square_2_4:
            return {{11, "ex : " + q + "\""},
                    {11, "ex : " + q + " 2\" -> mA 2x2"},
                    {16, q + " 3\" -> mA 3x3"},
                    {16, q + " 4\" -> mA 4x4"},
                    {0, ""}};
        // The two empty entries keep the list at five, the length the other rules have, so the
        // help screen keeps its number of lines.
        case S::square_2_3:
            return {{11, "ex : " + q + "\""},
                    {11, "ex : " + q + " 2\" -> mA 2x2"},
                    {16, q + " 3\" -> mA 3x3"},
                    {0, ""},
                    {0, ""}};
        case S::square_1_5:
            return {{5, "ex : " + q + "\""},
                    {5, "ex : " + q + " 2\" -> 2x2"},
                    {10, q + " 1\" -> 1x1"},
                    {10, q + " 4\" -> 4x4"},
                    {10, q + " 5\" -> 5x5"}};
        case S::rows_cols_1_5:
            return {{5, "ex : " + q + "\""},
                    {5, "ex : " + q + " 2 3\" -> 2x3"},
                    {10, q + " 1 5\" -> 1x5"},
                    {10, q + " 4 2\" -> 4x2"},
                    {10, q + " 5 5\" -> 5x5"}};
    }
    return {};
}

// Texts 2 to 12, which follow the credit line.
std::string help_middle(const Program& p) {
    const Title t = title(p.identity);
    const auto ex = examples(p);
    const bool zero_matrix = p.rule == S::square_1_5 || p.rule == S::rows_cols_1_5;
    std::string s;
    // Starts a new line and then adds the parts, so a "\n" among them leaves an empty line. The
    // parts are views of temporaries such as blanks(50), which live until the call ends; a list
    // stored beforehand would dangle.
    auto line = [&s](std::initializer_list<std::string_view> parts) {
        s += '\n';
        for (auto part : parts) s += part;
    };
    const std::string stars(static_cast<std::size_t>(t.stars), '*');
    line({blanks(50)});
    line({blanks(t.before), t.text, blanks(t.after)});
    line({blanks(t.stars_before), stars, blanks(t.stars_after), "\n"});
    line({" ", size_line(p), "\n"});
    // The first example is padded to 46 columns and the later ones, in the loop below, to 48.
    line({pad(blanks(ex[0].before) + ex[0].text, 46), "\n"});
    line({" You can choose the size :", blanks(22), "\n"});
    for (std::size_t i = 1; i < ex.size(); ++i)
        line({ex[i].text.empty() ? blanks(50) : pad(blanks(ex[i].before) + ex[i].text, 48)});
    // The zero-matrix programs end with an empty line and 48 blanks, the others with a single line
    // of 50 blanks.
    if (zero_matrix) line({"\n", blanks(48)});
    else line({blanks(50)});
    return s;
}

std::string help_end() {
    return "\n" + blanks(50) + "\n Press a key to continue" + blanks(26) + "\n" + blanks(50);
}

}  // namespace

// help_lines takes this layout apart again, so a change to the order or the newlines here has to
// be made there too.
std::string help_screen(const Program& p, const HelpLines& lines) {
    return "\n" + lines.credit + "\n" + help_middle(p) + "\n" + lines.distribution + help_end();
}

// Recovers the credit and distribution lines from real output, so they need not be known in
// advance. Everything between them must match help_middle exactly, or the result is nullopt; what
// follows the distribution line is not looked at.
std::optional<HelpLines> help_lines(const Program& p, std::string_view out) {
    if (!out.starts_with("\n")) return std::nullopt;
    std::size_t end = out.find('\n', 1);
    if (end == std::string_view::npos) return std::nullopt;
    HelpLines lines;
    lines.credit = std::string(out.substr(1, end - 1));
    std::string before = "\n" + lines.credit + "\n" + help_middle(p) + "\n";
    if (!out.starts_with(before)) return std::nullopt;
    std::size_t next = out.find('\n', before.size());
    if (next == std::string_view::npos) return std::nullopt;
    lines.distribution = std::string(out.substr(before.size(), next - before.size()));
    return lines;
}

// Each matrix row begins with a newline, and one more closes the matrix. A cell is a blank and a
// numerator set right in 6 columns, followed in fraction style by a slash and a denominator set
// left in 6. Longer numbers widen the cell.
std::string printm(const Mat& m, bool fraction_style) {
    std::string s;
    for (int i = 0; i < m.rows; ++i) {
        s += "\n";
        for (int c = 0; c < m.cols; ++c) {
            const Frac& f = m.at(i, c);
            s += ' ';
            s += right(decimal(f.n), 6);
            if (fraction_style) {
                s += '/';
                s += pad(decimal(f.d), 6);
            }
        }
    }
    return s + "\n";
}

namespace {

// ---------------------------------------------------------------- demonstrations

// One row of a screen table: blanks and label text, then the matrix shown.
// A row shown as "|" is a pause followed by the clear of the next screen, "/"
// a clear with no pause before it, and "k" the k line.
struct Row {
    int blanks;
    // A newline at the end of the label leaves an empty line above the matrix, since printm starts
    // with a newline of its own. Labels without one have the matrix directly beneath.
    std::string_view text;
    // Any value that is not one of the three marks must be a name that computed() fills in for the
    // identity, or the lookup in tables() throws.
    std::string_view shown;
};

constexpr Row pause_row{0, "", "|"};

// One pause row makes two screens, in step with Program::pauses and Program::screens. The tables
// below keep to the same rule.
const std::vector<Row> twice_rows = {
    {57, "m :\n", "m"}, {46, "transpose(m) :\n", "T1"}, {35, "transpose(transpose(m)) :\n", "T2"},
    pause_row,
    {57, "m :\n", "m"}, {35, "transpose(transpose(m)) :\n", "T2"},
    {31, "m - transpose(transpose(m)) :", "D"},
};

const std::vector<Row> sum_rows = {
    {57, "A :\n", "A"}, {57, "B :\n", "B"}, {53, "A + B :\n", "S"},
    pause_row,
    {52, "A + B  :\n", "S"}, {42, "transpose(A + B) :\n", "TS"},
    pause_row,
    {56, "A  :\n", "A"}, {46, "transpose(A) :\n", "TA"},
    pause_row,
    {56, "B  :\n", "B"}, {46, "transpose(B) :\n", "TB"},
    pause_row,
    {46, "transpose(A) :\n", "TA"}, {46, "transpose(B) :\n", "TB"},
    {31, "transpose(A) + transpose(B) :\n", "R"},
    pause_row,
    {42, "transpose(A + B) :\n", "TS"}, {31, "transpose(A) + transpose(B) :\n", "R"},
    {10, "transpose(A + B) - (transpose(A) + transpose(B)) :\n", "D"},
};

const std::vector<Row> difference_rows = {
    {57, "A :\n", "A"}, {57, "B :\n", "B"}, {53, "A - B :\n", "S"},
    pause_row,
    {52, "A - B  :\n", "S"}, {42, "transpose(A - B) :\n", "TS"},
    pause_row,
    {56, "A  :\n", "A"}, {46, "transpose(A) :\n", "TA"},
    pause_row,
    {56, "B  :\n", "B"}, {46, "transpose(B) :\n", "TB"},
    pause_row,
    {46, "transpose(A) :\n", "TA"}, {46, "transpose(B) :\n", "TB"},
    {31, "transpose(A) - transpose(B) :\n", "R"},
    pause_row,
    {42, "transpose(A - B) :\n", "TS"}, {31, "transpose(A) - transpose(B) :\n", "R"},
    {10, "transpose(A - B) - (transpose(A) - transpose(B)) :\n", "D"},
};

const std::vector<Row> product_rows = {
    {57, "A :\n", "A"}, {57, "B :\n", "B"}, {56, "AB :\n", "P"},
    pause_row,
    {55, "AB  :\n", "P"}, {45, "transpose(AB) :\n", "TP"},
    pause_row,
    {56, "A  :\n", "A"}, {46, "transpose(A) :\n", "TA"},
    pause_row,
    {56, "B  :\n", "B"}, {46, "transpose(B) :\n", "TB"},
    pause_row,
    {46, "transpose(B) :\n", "TB"}, {46, "transpose(A) :\n", "TA"},
    {31, "transpose(B) * transpose(A) :\n", "R"},
    pause_row,
    {45, "transpose(AB) :\n", "TP"}, {31, "transpose(B) * transpose(A) :\n", "R"},
    {13, "transpose(AB) - (transpose(B) * transpose(A)) :\n", "D"},
};

// k is shown on the first two screens only; the last one compares the two products.
const std::vector<Row> scalar_rows = {
    {0, "", "k"}, {57, "A :\n", "A"}, {56, "kA :\n", "KA"}, {45, "transpose(kA) :\n", "TKA"},
    pause_row,
    {0, "", "k"}, {57, "A :\n", "A"}, {46, "transpose(A) :\n", "TA"},
    {44, "k transpose(A) :\n", "KTA"},
    pause_row,
    {45, "transpose(kA) :\n", "TKA"}, {44, "k transpose(A) :\n", "KTA"},
    {26, "transpose(kA) - (k transpose(A)) :\n", "D"},
};

const std::vector<Row> zero_sum_rows = {
    {55, "A :", "A"}, {54, "m0 :", "m0"},
    pause_row,
    {55, "A :", "A"}, {54, "m0 :", "m0"}, {52, "A+m0 :\n", "S1"},
    pause_row,
    {54, "m0 :", "m0"}, {55, "A :", "A"}, {52, "m0+A :\n", "S2"},
    pause_row,
    {52, "A+m0 :\n", "S1"}, {52, "m0+A :\n", "S2"}, {41, "(A+m0) - (m0+A) :\n", "D"},
};

// The "/" row clears the screen without reading a key, so this demonstration uses no input before
// the stop prompt.
const std::vector<Row> zero_self_rows = {
    {55, "A :", "A"},
    {0, "", "/"},
    {55, "A :", "A"}, {49, "A-A = 0 :\n", "D"},
};

const std::vector<Row> zero_negation_rows = {
    {55, "A :", "A"}, {54, "m0 :", "m0"},
    pause_row,
    {54, "m0 :", "m0"}, {55, "A :", "A"}, {47, "m0-A = -A :\n", "N"},
};

const std::vector<Row> zero_product_rows = {
    {55, "A :", "A"}, {54, "m0 :", "m0"},
    pause_row,
    {55, "A :", "A"}, {54, "m0 :", "m0"}, {53, "Am0 :\n", "P1"},
    pause_row,
    {54, "m0 :", "m0"}, {55, "A :", "A"}, {53, "m0A :\n", "P2"},
    pause_row,
    {52, "Am0 :\n", "P1"}, {52, "m0A :\n", "P2"}, {42, "(Am0) - (m0A) :\n", "D"},
};

// The matrices of the transpose and zero-matrix identities, by their names in
// the rows above. None of these computations can fail.
std::map<std::string_view, Mat> computed(const Program& p, const Inputs& in, Arith& ar) {
    // The keys are views of string literals. operator[] adds an empty matrix for a name not yet
    // set, so an entry has to be filled before another one uses it.
    std::map<std::string_view, Mat> m;
    const Mat &a = in.a, &b = in.b;
    switch (p.identity) {
        case I::twice:
            m["m"] = a;
            m["T1"] = Arith::transpose(a);
            m["T2"] = Arith::transpose(m["T1"]);
            m["D"] = ar.subm(a, m["T2"]);
            break;
        case I::sum:
        case I::difference: {
            const bool plus = p.identity == I::sum;
            m["A"] = a;
            m["B"] = b;
            m["S"] = plus ? ar.addm(a, b) : ar.subm(a, b);
            m["TS"] = Arith::transpose(m["S"]);
            m["TA"] = Arith::transpose(a);
            m["TB"] = Arith::transpose(b);
            // Built from the two transposes and not from S, so that D compares two separate ways
            // to the same matrix.
            m["R"] = plus ? ar.addm(m["TA"], m["TB"]) : ar.subm(m["TA"], m["TB"]);
            m["D"] = ar.subm(m["TS"], m["R"]);
            break;
        }
        case I::product:
            m["A"] = a;
            m["B"] = b;
            m["P"] = ar.mulm(a, b);
            m["TP"] = Arith::transpose(m["P"]);
            m["TA"] = Arith::transpose(a);
            m["TB"] = Arith::transpose(b);
            // The factors are swapped, as transpose(AB) is transpose(B) times transpose(A).
            m["R"] = ar.mulm(m["TB"], m["TA"]);
            m["D"] = ar.subm(m["TP"], m["R"]);
            break;
        case I::scalar:
            m["A"] = a;
            // With k = -3 an entry 0 becomes -0 and is printed so, because the product of a zero
            // and a negative number keeps the sign.
            m["KA"] = ar.smulm(in.k, a);
            m["TKA"] = Arith::transpose(m["KA"]);
            m["TA"] = Arith::transpose(a);
            m["KTA"] = ar.smulm(in.k, m["TA"]);
            m["D"] = ar.subm(m["TKA"], m["KTA"]);
            break;
        case I::zero_sum:
            m["A"] = a;
            m["m0"] = Arith::zero(a.rows, a.cols);
            m["S1"] = ar.addm(a, m["m0"]);
            m["S2"] = ar.addm(m["m0"], a);
            m["D"] = ar.subm(m["S1"], m["S2"]);
            break;
        case I::zero_self:
            m["A"] = a;
            // An entry 3/4 gives (12 - 12)/16, which reducef turns into 0/1.
            m["D"] = ar.subm(a, a);
            break;
        case I::zero_negation:
            m["A"] = a;
            m["m0"] = Arith::zero(a.rows, a.cols);
            // An entry 5 becomes -5, but an entry 0 stays 0 and not -0, since 0 + -0 is 0.
            m["N"] = ar.subm(m["m0"], a);
            break;
        case I::zero_product:
            m["A"] = a;
            m["m0"] = Arith::zero(a.rows, a.cols);
            // One m0 in the shape of A can stand on either side only because this identity uses
            // square sizes.
            m["P1"] = ar.mulm(a, m["m0"]);
            m["P2"] = ar.mulm(m["m0"], a);
            m["D"] = ar.subm(m["P1"], m["P2"]);
            break;
        default:
            break;
    }
    return m;
}

const std::vector<Row>& rows_of(Identity id) {
    switch (id) {
        case I::twice: return twice_rows;
        case I::sum: return sum_rows;
        case I::difference: return difference_rows;
        case I::product: return product_rows;
        case I::scalar: return scalar_rows;
        case I::zero_sum: return zero_sum_rows;
        case I::zero_self: return zero_self_rows;
        case I::zero_negation: return zero_negation_rows;
        // Serves zero_product. The inverse identities would land here as well, but demo sends them
        // to their own methods.
        default: return zero_product_rows;
    }
}

// The end of the process inside a demonstration: the status to exit with.
struct Stop {
    int status;
};

class Run {
public:
    Run(const Program& p, std::string_view input, Expected& e)
        : p_(p), input_(input), e_(e) {}

    // Going through unsigned char keeps a byte of 255 apart from EOF. Once the input is used up,
    // each further call returns EOF, so a pause at the end never blocks.
    int getc() { return pos_ < input_.size() ? static_cast<unsigned char>(input_[pos_++]) : EOF; }
    void text(std::string_view s) { e_.out += s; }
    void label(int n, std::string_view s) { e_.out += blanks(n) + std::string(s); }
    // Follows fraction_style and not fraction_entries, so whole-number inverse programs show n/d
    // throughout.
    void show(const Mat& m) { e_.out += printm(m, p_.fraction_style()); }
    void clear() { e_.out += e2e::clear; }
    void pause() { getc(); }

    // An inversion of the demonstration; a zero pivot ends the run.
    Mat invert(Arith& ar, const Mat& x, std::string_view name) {
        // The message goes below whatever is on the screen at that moment, so the place of the
        // call among the show() calls matters. One key is read before the run ends with status 1.
        // ValueTooLarge is not caught here and goes on to demo.
        try {
            return ar.invm(x);
        } catch (const ZeroPivot&) {
            e_.stopped_at = name;
            text(pivot_stop);
            getc();
            throw Stop{1};
        }
    }

    void tables(const Inputs& in, Arith& ar) {
        // All matrices are ready before the first clear, so the loop below only prints.
        auto m = computed(p_, in, ar);
        clear();
        for (const Row& row : rows_of(p_.identity)) {
            if (row.shown == "|") {
                pause();
                clear();
            } else if (row.shown == "/") {
                clear();
            } else if (row.shown == "k") {
                // The blank, 6 columns for the number and 50 blanks put "k :" at column 57, level
                // with "A :". For fractions the slash and the single digit of a drawn denominator
                // take two of those blanks, hence 48.
                text(" ");
                text(right(decimal(in.k.n), 6));
                if (p_.fraction_entries) text("/" + decimal(in.k.d) + blanks(48));
                else text(blanks(50));
                text("k :\n\n");
            } else {
                label(row.blanks, row.text);
                show(m.at(row.shown));
            }
        }
    }

    void inverse_transpose(const Inputs& in, Arith& ar) {
        const Mat& m = in.a;
        clear();
        label(57, "m :\n");
        show(m);
        label(46, "transpose(m) :\n");
        Mat tm = Arith::transpose(m);
        show(tm);
        // Inverted once its argument is on the screen, so a zero pivot is reported under
        // transpose(m). The result is kept for the third screen.
        Mat itm = invert(ar, tm, "transpose(m)");
        label(36, "inverse(transpose(m)) :\n");
        show(itm);
        pause();
        clear();
        label(57, "m :\n");
        show(m);
        // m and its transpose have the same leading minors and hence the same pivots, so a zero
        // pivot would already have shown in the inversion above.
        Mat im = invert(ar, m, "m");
        label(49, "inverse(m) :\n");
        show(im);
        label(38, "transpose(inverse(m)) :\n");
        Mat tim = Arith::transpose(im);
        show(tim);
        pause();
        clear();
        label(37, "inverse(transpose(m)) :\n");
        show(itm);
        label(37, "transpose(inverse(m)) :\n");
        show(tim);
        text("\n");
        label(11, "inverse(transpose(m)) - transpose(inverse(m)) :");
        show(ar.subm(itm, tim));
    }

    void inverse_product(const Inputs& in, Arith& ar) {
        const Mat &a = in.a, &b = in.b;
        clear();
        label(56, "A :\n");
        show(a);
        label(56, "B :\n");
        show(b);
        pause();
        // Comes after the pause but before the clear, so a zero pivot in A is reported on the
        // first screen with the key of that pause already read.
        Mat ia = invert(ar, a, "A");
        clear();
        label(53, "invA :\n");
        show(ia);
        // invA is on the second screen by now, so a failure in B appears below it.
        Mat ib = invert(ar, b, "B");
        label(53, "invB :\n");
        show(ib);
        pause();
        Mat ab = ar.mulm(a, b);
        clear();
        label(56, "A :\n");
        show(a);
        label(56, "B :\n");
        show(b);
        label(55, "AB :\n");
        show(ab);
        pause();
        // Can meet a zero pivot even if A and B had none: A = 1 1; 0 1 and B = 1 0; -1 1 give AB =
        // 0 1; -1 1.
        Mat iab = invert(ar, ab, "AB");
        clear();
        label(51, "invAB :\n");
        show(iab);
        label(47, "invB invA : \n");
        Mat product = ar.mulm(ib, ia);
        show(product);
        text("\n");
        label(38, "invAB - (invB invA) :");
        show(ar.subm(iab, product));
    }

    void demo(const Inputs& in) {
        // A new Arith for each demonstration starts with the flag unset, so every entry of
        // beyond_double describes one demonstration.
        Arith ar;
        try {
            if (p_.identity == I::inverse_transpose) inverse_transpose(in, ar);
            else if (p_.identity == I::inverse_product) inverse_product(in, ar);
            else tables(in, ar);
        } catch (const ValueTooLarge&) {
            e_.too_large = true;
            e_.beyond_double.push_back(true);
            text("\n ratmat error - value too large for exact arithmetic\n Press a key to continue");
            getc();
            // The handler for Stop below belongs to the same try and doesn't catch this one, so
            // only one entry is added to beyond_double.
            throw Stop{1};
        } catch (const Stop&) {
            e_.beyond_double.push_back(ar.beyond_double);
            throw;
        }
        e_.beyond_double.push_back(ar.beyond_double);
    }

private:
    const Program& p_;
    std::string_view input_;
    // Runs on through all demonstrations of a run, so keys left over from one are read by the
    // next.
    std::size_t pos_ = 0;
    Expected& e_;
};

}  // namespace

Expected simulate(const Program& p, const std::vector<std::string>& args, long seed,
                  std::string_view input, const HelpLines& lines) {
    Expected e;
    Run run(p, input, e);
    // Seeds std::rand once. Later demonstrations go on from the same sequence, so they differ from
    // the first.
    Draws draws(seed);
    e.out = help_screen(p, lines);
    run.getc();
    try {
        for (;;) {
            Dims dims = choose_size(p, args, draws);
            // Stored before the demonstration starts, so the inputs are on record even if it ends
            // in a Stop.
            e.inputs.push_back(draw_inputs(p, dims, draws));
            run.demo(e.inputs.back());
            e.out += stop_prompt;
            int c = run.getc();
            // X, x or the end of the input stops the loop, and any other character, a newline
            // included, starts another demonstration. EOF is tested first, before toupper sees the
            // value.
            if (c == EOF || std::toupper(c) == 'X') break;
        }
        e.status = 0;
    } catch (const Stop& stop) {
        e.status = stop.status;
    }
    return e;
}

}  // namespace e2e
