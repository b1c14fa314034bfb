/*
 * Predicts what a demonstration starts from: the catalogue gives a program's identity and size
 * rule, choose_size settles the dimensions from the arguments or the generator, and draw_inputs
 * fills the matrices. Sizes and values come from one rand() sequence, so a draw added, dropped or
 * moved changes the values after it. The draws must therefore run in the order size, then scalar,
 * then first matrix, then second. Ranges and zero handling depend on the identity, the entry style
 * and the number of rows.
 */
#include "programs.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace oracle {

// ---------------------------------------------------------------- catalogue

namespace {

using I = Identity;
using S = SizeRule;

const std::vector<Program> catalogue = {
    {"flptz", I::twice, false, S::square_2_4},
    {"flptq", I::twice, true, S::square_2_4},
    {"flpsz", I::sum, false, S::square_2_4},
    {"flpsq", I::sum, true, S::square_2_4},
    {"flpdz", I::difference, false, S::square_2_4},
    {"flpdq", I::difference, true, S::square_2_4},
    {"flpkz", I::scalar, false, S::square_2_4},
    {"flpkq", I::scalar, true, S::square_2_4},
    {"flppz", I::product, false, S::square_2_4},
    {"flppq", I::product, true, S::square_2_4},
    {"flprcpz", I::inverse_transpose, false, S::square_2_4},
    {"flprcpq", I::inverse_transpose, true, S::square_2_4},
    {"rcpprz", I::inverse_product, false, S::square_2_4},
    {"rcpprq", I::inverse_product, true, S::square_2_3},
    {"nulaz", I::zero_sum, false, S::rows_cols_1_5},
    {"nulaq", I::zero_sum, true, S::rows_cols_1_5},
    {"nulsz", I::zero_self, false, S::rows_cols_1_5},
    {"nulsq", I::zero_self, true, S::rows_cols_1_5},
    {"nulnz", I::zero_negation, false, S::rows_cols_1_5},
    {"nulnq", I::zero_negation, true, S::rows_cols_1_5},
    {"nulmz", I::zero_product, false, S::square_1_5},
    {"nulmq", I::zero_product, true, S::square_1_5},
};

}  // namespace

const std::vector<Program>& programs() { return catalogue; }

const Program& program(std::string_view name) {
    for (const auto& p : catalogue)
        if (p.name == name) return p;
    throw std::invalid_argument("no program " + std::string(name));
}

bool Program::inverse() const {
    return identity == I::inverse_transpose || identity == I::inverse_product;
}

// Inverse programs print fractions even from whole entries, since the inverse of a whole matrix
// need not be whole.
bool Program::fraction_style() const { return fraction_entries || inverse(); }

int Program::pauses() const {
    switch (identity) {
        case I::twice: return 1;
        case I::sum: case I::difference: case I::product: return 5;
        case I::scalar: return 2;
        case I::inverse_transpose: return 2;
        case I::inverse_product: return 3;
        case I::zero_sum: case I::zero_product: return 3;
        case I::zero_self: return 0;
        case I::zero_negation: return 1;
    }
    return -1;
}

// Each pause is followed by one more screen, except in zero_self, which clears twice without
// reading a key.
int Program::screens() const { return identity == I::zero_self ? 2 : pauses() + 1; }

ZeroRule Program::zero_rule() const {
    if (identity == I::zero_sum || identity == I::zero_self || identity == I::zero_negation ||
        identity == I::zero_product)
        return fraction_entries ? ZeroRule::zero_over_one : ZeroRule::none;
    if (inverse()) return fraction_entries ? ZeroRule::one_over_one : ZeroRule::diagonal;
    return fraction_entries ? ZeroRule::one_over_one : ZeroRule::none;
}

int Program::numerator_range(int n) const {
    if (identity == I::inverse_transpose) return n == 2 ? 100 : n == 3 ? 10 : 6;
    if (identity == I::inverse_product) {
        if (fraction_entries) return 9;
        return n == 2 ? 100 : n == 3 ? 20 : 6;
    }
    return 10;
}

int Program::denominator_range(int n) const {
    if (!fraction_entries) return 0;
    if (identity == I::inverse_transpose) return numerator_range(n) - 2;
    if (identity == I::inverse_product) return 4;
    if (zero_rule() == ZeroRule::zero_over_one) return 9;
    return 10;
}

int Program::minimum() const {
    return rule == S::square_1_5 || rule == S::rows_cols_1_5 ? 1 : 2;
}

int Program::maximum() const {
    return rule == S::square_2_3 ? 3 : rule == S::square_2_4 ? 4 : 5;
}

// ---------------------------------------------------------------- draws

Draws::Draws(long seed) { std::srand(static_cast<unsigned>(seed)); }

// Odd remainders stay positive and even ones turn negative, so n = 5 gives 0, 1, -2, 3 or -4. The
// result is never -1, and callers rely on that when they add 1 and need a nonzero number. n must
// be positive.
int Draws::rndsigned(int n) {
    int r = std::rand() % n;
    if (r == 0) return 0;
    return r % 2 == 1 ? r : -r;
}

// Reads optional blanks, one optional sign and digits, and stops at the first other character:
// "3x" gives 3, "x" gives 0.
long long parse_size(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i]))) ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    long long value = 0;
    // The cap applies after every digit, so value * 10 + 9 stays far inside long long however long
    // the word is.
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        value = std::min(value * 10 + (word[i] - '0'), 1000000000000LL);
    return negative ? -value : value;
}

// Zero, which is also what a word without digits gives, counts as no size, and so does a wrong
// number of arguments. Other values are clamped: for square_2_4, "9" gives 4 and "-3" gives 2.
std::optional<Dims> given_size(const Program& p, const std::vector<std::string>& args) {
    auto clamp = [&](long long v) {
        return static_cast<int>(std::clamp<long long>(v, p.minimum(), p.maximum()));
    };
    if (p.rule == S::rows_cols_1_5) {
        if (args.size() != 2) return std::nullopt;
        long long r = parse_size(args[0]), c = parse_size(args[1]);
        if (r == 0 || c == 0) return std::nullopt;
        return Dims{clamp(r), clamp(c)};
    }
    if (args.size() != 1) return std::nullopt;
    long long n = parse_size(args[0]);
    if (n == 0) return std::nullopt;
    return Dims{clamp(n), clamp(n)};
}

Dims choose_size(const Program& p, const std::vector<std::string>& args, Draws& draws) {
    // A given size leaves the generator untouched, so the entries take the numbers a drawn size
    // would have used.
    if (auto given = given_size(p, args)) return *given;
    switch (p.rule) {
        case S::square_2_4: {
            int t = std::abs(draws.rndsigned(5));
            int n = t <= 1 ? 2 : t;
            return {n, n};
        }
        case S::square_2_3: {
            int t = std::abs(draws.rndsigned(4));
            int n = t <= 1 ? 2 : t;
            return {n, n};
        }
        case S::square_1_5: {
            // The five remainders give 1, 2, 1, 4 and 3; size 5 comes only from the arguments.
            int n = std::abs(draws.rndsigned(5) + 1);
            return {n, n};
        }
        case S::rows_cols_1_5: {
            // Separate statements fix the order: rows are drawn before columns.
            int r = std::abs(draws.rndsigned(5) + 1);
            int c = std::abs(draws.rndsigned(5) + 1);
            return {r, c};
        }
    }
    return {};
}

// ---------------------------------------------------------------- inputs

namespace {

Mat fill(const Program& p, int rows, int cols, Draws& draws) {
    const int range = p.numerator_range(rows);
    const int dens = p.denominator_range(rows);
    Mat m(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c) {
            long long n = draws.rndsigned(range);
            // Unless dens is 0, a denominator is drawn even for a zero numerator, which keeps the
            // sequence in step. With dens 4 the sum is 1, 2, -1 or 4, never 0.
            long long d = dens == 0 ? 1 : std::abs(draws.rndsigned(dens) + 1);
            if (n == 0) {
                switch (p.zero_rule()) {
                    case ZeroRule::none: break;
                    case ZeroRule::diagonal: if (i == c) n = 1; break;
                    case ZeroRule::one_over_one: n = 1; d = 1; break;
                    case ZeroRule::zero_over_one: d = 1; break;
                }
            }
            m.at(i, c) = frac(n, d);
        }
    return m;
}

bool two_inputs(Identity id) {
    return id == I::sum || id == I::difference || id == I::product || id == I::inverse_product;
}

}  // namespace

Inputs draw_inputs(const Program& p, Dims dims, Draws& draws) {
    Inputs in;
    in.dims = dims;
    if (p.identity == I::scalar) {
        // Since rndsigned does not return -1, k is never zero: its numerator lies between -7 and
        // 8.
        long long n = draws.rndsigned(9) + 1;
        long long d = p.fraction_entries ? std::abs(draws.rndsigned(9) + 1) : 1;
        in.k = frac(n, d);
    }
    in.a = fill(p, dims.rows, dims.cols, draws);
    if (two_inputs(p.identity)) in.b = fill(p, dims.rows, dims.cols, draws);
    return in;
}

}  // namespace oracle
