/*
 * Builds the text a program should print, and the status it should end with, for given arguments,
 * seed and key input. simulate writes the help screen, then loops: it draws or takes the inputs,
 * has Run play one demonstration and reads the answer to the prompt. A demonstration is a table of
 * matrix recipes and screen rows; play walks the rows in order, and value computes a matrix the
 * first time a row needs it. Run reads the keys and appends to the shared Expected; a Stop ends it
 * early with status 1.
 */
#include "screens.hpp"

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <stdexcept>

#include "texts.hpp"

namespace oracle {
namespace {

using I = Identity;
using S = SizeRule;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Text longer than width is kept whole, so a long number widens its column and is not cut; right
// does the same.
std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// ---------------------------------------------------------------- help

struct Title {
    // The title line is 50 columns wide: for twice, 13 + 27 + 10. The last three counts are for
    // the row of stars below it.
    int before;
    std::string_view text;
    int after;
    int stars_before;
    // Held apart from the text because it need not equal its length: product has 45 characters
    // over 44 stars.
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
    // Opens a quotation mark that the example lines close after the arguments, as in "flptz.exe 2"
    // for flptz.
    std::string q(1, '"');
    q += p.name;
    q += ".exe";
    // help_middle takes the first entry as the example without a size and the rest as four lines,
    // so every rule must give five entries, empty ones included.
    switch (p.rule) {
        case S::square_2_4:
            return {{11, "ex : " + q + "\""},
                    {11, "ex : " + q + " 2\" -> mA 2x2"},
                    {16, q + " 3\" -> mA 3x3"},
                    {16, q + " 4\" -> mA 4x4"},
                    {0, ""}};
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
    // Each call starts a new line, so a last part ending in a newline leaves an empty line before
    // the next one.
    auto line = [&s](std::initializer_list<std::string_view> parts) {
        s += '\n';
        for (auto part : parts) s += part;
    };
    const std::string stars(static_cast<std::size_t>(t.stars), '*');
    line({blanks(50)});
    line({blanks(t.before), t.text, blanks(t.after)});
    line({blanks(t.stars_before), stars, blanks(t.stars_after), "\n"});
    line({" ", size_line(p), "\n"});
    line({pad(blanks(ex[0].before) + ex[0].text, 46), "\n"});
    line({" You can choose the size :", blanks(22), "\n"});
    for (std::size_t i = 1; i < ex.size(); ++i)
        line({ex[i].text.empty() ? blanks(50) : pad(blanks(ex[i].before) + ex[i].text, 48)});
    if (zero_matrix) line({"\n", blanks(48)});
    else line({blanks(50)});
    return s;
}

std::string help_end() {
    return "\n" + blanks(50) + "\n Press a key to continue" + blanks(26) + "\n" + blanks(50);
}

}  // namespace

std::string help_screen(const Program& p, const HelpLines& lines) {
    return "\n" + lines.credit + "\n" + help_middle(p) + "\n" + lines.distribution + help_end();
}

// Recovers the credit and distribution lines from a program's output by matching the rest: the
// credit is the second line of out, help_middle must follow it exactly, and the distribution is
// what stands up to the next newline. Text after that is not compared here. A mismatch or a
// missing newline gives nullopt.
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

// A row starts with its newline, so the first row falls below whatever label precedes it. An entry
// takes 7 columns, or 14 with a denominator: 3/4 is a blank, 3 right-aligned in 6, a slash and 4
// left-aligned in 6.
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
//
// The screens of the eleven identities, transcribed from their documented
// screen tables independently of the programs' own tables
// (programs/identities/), blank counts written out.

// What a row of a screen does.
enum class Kind {
    matrix,     // blanks and label, then the matrix named (computed there if new)
    pause,      // one character read
    clear,      // the clear of the screen
    k_line,     // the value of k and its label
    inversion,  // the inverse named is computed here; a zero pivot stops here
};

struct Row {
    Kind kind;
    int blanks = 0;
    std::string_view label;
    std::string_view shown;  // the matrix shown or inverted
    bool spaced = false;     // an empty line before the label
};

// A label ending in a newline leaves an empty line above the matrix, because printm starts with
// one too; a label without it has the matrix directly below.
constexpr Row show(int blanks, std::string_view label, std::string_view m) {
    return {Kind::matrix, blanks, label, m};
}
constexpr Row spaced(int blanks, std::string_view label, std::string_view m) {
    return {Kind::matrix, blanks, label, m, true};
}
constexpr Row invert(std::string_view inverse) { return {Kind::inversion, 0, {}, inverse}; }
constexpr Row pause{Kind::pause, 0, {}, {}};
constexpr Row clear{Kind::clear, 0, {}, {}};
constexpr Row k_line{Kind::k_line, 0, {}, {}};

// How a matrix of a demonstration is made from the inputs and the others.
enum class Op { input_a, input_b, zero, transpose, add, sub, mul, scale, inverse };

// x and y name other recipes in the same table, so they must match a name there exactly; value
// throws logic_error otherwise. The views point into string literals and stay valid for the whole
// run.
struct Recipe {
    std::string_view name;
    Op op;
    std::string_view x{}, y{};
    std::string_view called{};  // inverses: the name a zero pivot is reported under
};

struct Screens {
    std::vector<Recipe> matrices;
    std::vector<Row> rows;
};

// The blanks place the colon in column 60: 57 + 3 for "m :", 35 + 25 for the double transpose.
const Screens twice = {
    {{"m", Op::input_a}, {"T1", Op::transpose, "m"}, {"T2", Op::transpose, "T1"}, {"D", Op::sub, "m", "T2"}},
    {clear,
     show(57, "m :\n", "m"), show(46, "transpose(m) :\n", "T1"), show(35, "transpose(transpose(m)) :\n", "T2"),
     pause, clear,
     show(57, "m :\n", "m"), show(35, "transpose(transpose(m)) :\n", "T2"),
     show(31, "m - transpose(transpose(m)) :", "D")},
};

// The sum and the difference share their screens but for the operation.
Screens elementwise(Op op, std::string_view s, std::string_view s_again, std::string_view ts,
                    std::string_view r, std::string_view d) {
    // The second label for S has one more space before its colon, so its blanks drop from 53 to 52
    // and the colon stays in column 60.
    return {
        {{"A", Op::input_a}, {"B", Op::input_b}, {"S", op, "A", "B"}, {"TS", Op::transpose, "S"},
         {"TA", Op::transpose, "A"}, {"TB", Op::transpose, "B"}, {"R", op, "TA", "TB"}, {"D", Op::sub, "TS", "R"}},
        {clear,
         show(57, "A :\n", "A"), show(57, "B :\n", "B"), show(53, s, "S"),
         pause, clear,
         show(52, s_again, "S"), show(42, ts, "TS"),
         pause, clear,
         show(56, "A  :\n", "A"), show(46, "transpose(A) :\n", "TA"),
         pause, clear,
         show(56, "B  :\n", "B"), show(46, "transpose(B) :\n", "TB"),
         pause, clear,
         show(46, "transpose(A) :\n", "TA"), show(46, "transpose(B) :\n", "TB"), show(31, r, "R"),
         pause, clear,
         show(42, ts, "TS"), show(31, r, "R"), show(10, d, "D")},
    };
}

const Screens sum = elementwise(Op::add, "A + B :\n", "A + B  :\n", "transpose(A + B) :\n",
                                "transpose(A) + transpose(B) :\n",
                                "transpose(A + B) - (transpose(A) + transpose(B)) :\n");
const Screens difference = elementwise(Op::sub, "A - B :\n", "A - B  :\n", "transpose(A - B) :\n",
                                       "transpose(A) - transpose(B) :\n",
                                       "transpose(A - B) - (transpose(A) - transpose(B)) :\n");

const Screens product = {
    {{"A", Op::input_a}, {"B", Op::input_b}, {"P", Op::mul, "A", "B"}, {"TP", Op::transpose, "P"},
     {"TA", Op::transpose, "A"}, {"TB", Op::transpose, "B"}, {"R", Op::mul, "TB", "TA"}, {"D", Op::sub, "TP", "R"}},
    {clear,
     show(57, "A :\n", "A"), show(57, "B :\n", "B"), show(56, "AB :\n", "P"),
     pause, clear,
     show(55, "AB  :\n", "P"), show(45, "transpose(AB) :\n", "TP"),
     pause, clear,
     show(56, "A  :\n", "A"), show(46, "transpose(A) :\n", "TA"),
     pause, clear,
     show(56, "B  :\n", "B"), show(46, "transpose(B) :\n", "TB"),
     pause, clear,
     show(46, "transpose(B) :\n", "TB"), show(46, "transpose(A) :\n", "TA"),
     show(31, "transpose(B) * transpose(A) :\n", "R"),
     pause, clear,
     show(45, "transpose(AB) :\n", "TP"), show(31, "transpose(B) * transpose(A) :\n", "R"),
     show(13, "transpose(AB) - (transpose(B) * transpose(A)) :\n", "D")},
};

const Screens scalar = {
    {{"A", Op::input_a}, {"KA", Op::scale, "A"}, {"TKA", Op::transpose, "KA"}, {"TA", Op::transpose, "A"},
     {"KTA", Op::scale, "TA"}, {"D", Op::sub, "TKA", "KTA"}},
    {clear,
     k_line, show(57, "A :\n", "A"), show(56, "kA :\n", "KA"), show(45, "transpose(kA) :\n", "TKA"),
     pause, clear,
     k_line, show(57, "A :\n", "A"), show(46, "transpose(A) :\n", "TA"), show(44, "k transpose(A) :\n", "KTA"),
     pause, clear,
     show(45, "transpose(kA) :\n", "TKA"), show(44, "k transpose(A) :\n", "KTA"),
     show(26, "transpose(kA) - (k transpose(A)) :\n", "D")},
};

// An invert row stands before the label of its matrix, so a zero pivot stops the screen before
// that label is written. The blanks are set row by row: the same ITM label has 36 on its first
// screen and 37 on the last.
const Screens inverse_transpose = {
    {{"m", Op::input_a}, {"TM", Op::transpose, "m"}, {"ITM", Op::inverse, "TM", {}, "transpose(m)"},
     {"IM", Op::inverse, "m", {}, "m"}, {"TIM", Op::transpose, "IM"}, {"D", Op::sub, "ITM", "TIM"}},
    {clear,
     show(57, "m :\n", "m"), show(46, "transpose(m) :\n", "TM"),
     invert("ITM"), show(36, "inverse(transpose(m)) :\n", "ITM"),
     pause, clear,
     show(57, "m :\n", "m"),
     invert("IM"), show(49, "inverse(m) :\n", "IM"), show(38, "transpose(inverse(m)) :\n", "TIM"),
     pause, clear,
     show(37, "inverse(transpose(m)) :\n", "ITM"), show(37, "transpose(inverse(m)) :\n", "TIM"),
     spaced(11, "inverse(transpose(m)) - transpose(inverse(m)) :", "D")},
};

// The inversions of A and AB come after the pause but before the clear, so a zero pivot there
// prints its message on the screen still showing the inputs. B is inverted after the clear, below
// invA.
const Screens inverse_product = {
    {{"A", Op::input_a}, {"B", Op::input_b}, {"IA", Op::inverse, "A", {}, "A"}, {"IB", Op::inverse, "B", {}, "B"},
     {"AB", Op::mul, "A", "B"}, {"IAB", Op::inverse, "AB", {}, "AB"}, {"IBIA", Op::mul, "IB", "IA"},
     {"D", Op::sub, "IAB", "IBIA"}},
    {clear,
     show(56, "A :\n", "A"), show(56, "B :\n", "B"),
     pause,
     invert("IA"), clear,
     show(53, "invA :\n", "IA"),
     invert("IB"), show(53, "invB :\n", "IB"),
     pause, clear,
     show(56, "A :\n", "A"), show(56, "B :\n", "B"), show(55, "AB :\n", "AB"),
     pause,
     invert("IAB"), clear,
     show(51, "invAB :\n", "IAB"), show(47, "invB invA : \n", "IBIA"),
     spaced(38, "invAB - (invB invA) :", "D")},
};

// The sum and the product with m0 share their screens but for the operation,
// the labels and the blanks of the first two results.
Screens with_zero(Op op, int blanks, std::string_view am0, std::string_view m0a, int d_blanks,
                  std::string_view d) {
    return {
        {{"A", Op::input_a}, {"m0", Op::zero}, {"R1", op, "A", "m0"}, {"R2", op, "m0", "A"},
         {"D", Op::sub, "R1", "R2"}},
        {clear,
         show(55, "A :", "A"), show(54, "m0 :", "m0"),
         pause, clear,
         show(55, "A :", "A"), show(54, "m0 :", "m0"), show(blanks, am0, "R1"),
         pause, clear,
         show(54, "m0 :", "m0"), show(55, "A :", "A"), show(blanks, m0a, "R2"),
         pause, clear,
         show(52, am0, "R1"), show(52, m0a, "R2"), show(d_blanks, d, "D")},
    };
}

const Screens zero_sum = with_zero(Op::add, 52, "A+m0 :\n", "m0+A :\n", 41, "(A+m0) - (m0+A) :\n");
const Screens zero_product = with_zero(Op::mul, 53, "Am0 :\n", "m0A :\n", 42, "(Am0) - (m0A) :\n");

// The second clear follows without a pause, so no key is read between the two screens; D subtracts
// A from itself.
const Screens zero_self = {
    {{"A", Op::input_a}, {"D", Op::sub, "A", "A"}},
    {clear,
     show(55, "A :", "A"),
     clear,
     show(55, "A :", "A"), show(49, "A-A = 0 :\n", "D")},
};

const Screens zero_negation = {
    {{"A", Op::input_a}, {"m0", Op::zero}, {"N", Op::sub, "m0", "A"}},
    {clear,
     show(55, "A :", "A"), show(54, "m0 :", "m0"),
     pause, clear,
     show(54, "m0 :", "m0"), show(55, "A :", "A"), show(47, "m0-A = -A :\n", "N")},
};

const Screens& screens_of(Identity id) {
    switch (id) {
        case I::twice: return twice;
        case I::sum: return sum;
        case I::difference: return difference;
        case I::product: return product;
        case I::scalar: return scalar;
        case I::inverse_transpose: return inverse_transpose;
        case I::inverse_product: return inverse_product;
        case I::zero_sum: return zero_sum;
        case I::zero_self: return zero_self;
        case I::zero_negation: return zero_negation;
        case I::zero_product: break;
    }
    return zero_product;
}

// The end of the process inside a demonstration: the status to exit with.
struct Stop {
    int status;
};

// Holds p and e by reference and input as a view, so what they refer to must outlive it. The
// position in the input carries over from one demonstration to the next.
class Run {
public:
    Run(const Program& p, std::string_view input, Expected& e)
        : p_(p), input_(input), e_(e) {}

    // The cast keeps byte 255 apart from EOF and makes the result fit for toupper. Past the end it
    // gives EOF again and again.
    int getc() { return pos_ < input_.size() ? static_cast<unsigned char>(input_[pos_++]) : EOF; }

    // Adds one entry to beyond_double for a demonstration that finishes or ends in a Stop, which
    // keeps that list in step with e.inputs. OutOfRange is not caught here or in simulate and goes
    // on to the caller.
    void demo(const Inputs& in) {
        Arith ar;
        try {
            play(screens_of(p_.identity), in, ar);
        } catch (const ValueTooLarge& failure) {
            e_.too_large = true;
            // A value that no double holds is beyond 2^53 by itself, so the flag in ar is not
            // asked.
            e_.beyond_double.push_back(true);
            e_.out += too_large_stop(failure.routine);
            getc();
            // A throw from one handler is not caught by the next handler of the same try, so the
            // entry is not added twice.
            throw Stop{1};
        } catch (const Stop&) {
            e_.beyond_double.push_back(ar.beyond_double);
            throw;
        }
        e_.beyond_double.push_back(ar.beyond_double);
    }

private:
    // The matrix of this name, made on first use.
    const Mat& value(const Screens& s, std::string_view name, const Inputs& in, Arith& ar,
                     std::map<std::string_view, Mat>& made) {
        // Each matrix is computed once per demonstration, so later rows show the same result and
        // an inversion row leaves its inverse for the matrix row after it.
        if (auto found = made.find(name); found != made.end()) return found->second;
        const Recipe* r = nullptr;
        for (const Recipe& candidate : s.matrices)
            if (candidate.name == name) r = &candidate;
        if (r == nullptr) throw std::logic_error("no matrix " + std::string(name));
        // Calls value again, so operands not yet made are computed first. The references stay
        // valid while that inserts into made, because std::map does not move its elements.
        auto operand = [&](std::string_view n) -> const Mat& { return value(s, n, in, ar, made); };
        Mat m;
        switch (r->op) {
            case Op::input_a: m = in.a; break;
            case Op::input_b: m = in.b; break;
            case Op::zero: m = Arith::zero(in.a.rows, in.a.cols); break;
            case Op::transpose: m = Arith::transpose(operand(r->x)); break;
            case Op::add: m = ar.addm(operand(r->x), operand(r->y)); break;
            case Op::sub: m = ar.subm(operand(r->x), operand(r->y)); break;
            case Op::mul: m = ar.mulm(operand(r->x), operand(r->y)); break;
            case Op::scale: m = ar.smulm(in.k, operand(r->x)); break;
            case Op::inverse:
                // Caught here and not in demo, because the name to report is in the recipe.
                try {
                    m = ar.invm(operand(r->x));
                } catch (const ZeroPivot&) {
                    e_.stopped_at = r->called;
                    e_.out += pivot_stop;
                    getc();
                    throw Stop{1};
                }
                break;
        }
        return made.emplace(name, std::move(m)).first->second;
    }

    void play(const Screens& s, const Inputs& in, Arith& ar) {
        std::map<std::string_view, Mat> made;
        for (const Row& row : s.rows) {
            switch (row.kind) {
                case Kind::pause: getc(); break;
                // Qualified because plain clear is the Row declared above in the unnamed
                // namespace; this is the text of the same name.
                case Kind::clear: e_.out += oracle::clear; break;
                case Kind::k_line:
                    e_.out += ' ';
                    e_.out += right(decimal(in.k.n), 6);
                    // With a one-digit denominator both branches fill 57 columns, 1 + 6 + 2 + 48
                    // or 1 + 6 + 50, so the k label lines up with "A :" in the same table.
                    if (p_.fraction_entries) e_.out += '/' + decimal(in.k.d) + blanks(48);
                    else e_.out += blanks(50);
                    e_.out += "k :\n\n";
                    break;
                case Kind::inversion: value(s, row.shown, in, ar, made); break;
                case Kind::matrix:
                    if (row.spaced) e_.out += "\n";
                    // The label is written before the matrix is computed, so a value too large
                    // leaves the label in the output, followed by the stop text.
                    e_.out += blanks(row.blanks) + std::string(row.label);
                    e_.out += printm(value(s, row.shown, in, ar, made), p_.fraction_style());
                    break;
            }
        }
    }

    const Program& p_;
    std::string_view input_;
    std::size_t pos_ = 0;
    Expected& e_;
};

}  // namespace

Expected simulate(const Program& p, const std::vector<std::string>& args, long seed,
                  std::string_view input, const HelpLines& lines, const Given& given) {
    Expected e;
    Run run(p, input, e);
    Draws draws(seed);
    e.out = help_screen(p, lines);
    // The key that leaves the help screen; its value is ignored, so even empty input plays one
    // demonstration.
    run.getc();
    try {
        for (;;) {
            Dims dims = given.a ? Dims{given.a->rows, given.a->cols} : choose_size(p, args, draws);
            e.inputs.push_back(draw_inputs(p, dims, draws));
            Inputs& in = e.inputs.back();
            // Drawn first, replaced afterwards: the generator moves on as if nothing were given,
            // at these dimensions, and what is not given keeps its drawn value. The same given
            // values return in each cycle.
            if (given.a) in.a = *given.a;
            if (given.b) in.b = *given.b;
            if (given.k) in.k = *given.k;
            run.demo(e.inputs.back());
            e.out += stop_prompt;
            // x or X ends the loop, and so does the end of the input, so a finite input cannot
            // loop for ever. For twice, the keys "aaaaX" play two demonstrations: one key for the
            // help, then a pause and an answer for each.
            int c = run.getc();
            if (c == EOF || std::toupper(c) == 'X') break;
        }
        e.status = 0;
    } catch (const Stop& stop) {
        e.status = stop.status;
    }
    return e;
}

}  // namespace oracle
