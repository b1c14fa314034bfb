/*
 * Computes in exact integers what a matrix demonstration should draw and calculate, as a reference
 * for the output of the real programs. A catalogue entry fixes the identity, the kind of entries
 * and the size rule; ranges, pause counts and the treatment of zeros follow from these.
 * choose_size and then draw_inputs take numbers from one std::rand sequence, so the order of calls
 * decides every matrix. Arith works on numerator and denominator pairs, tracks the sign of zero as
 * a double would, and reports trouble through beyond_double, ZeroPivot or ValueTooLarge.
 */
#include "model.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace e2e {

// ---------------------------------------------------------------- catalogue

namespace {

using I = Identity;
using S = SizeRule;

// Names must stay unique, as program() returns the first match. rcpprq alone stops at 3x3, while
// its whole-number partner goes up to 4x4.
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

// Inverting whole numbers yields fractions, so the inverse programs print n/d even when their
// entries are drawn whole.
bool Program::fraction_style() const { return fraction_entries || inverse(); }

// Counts the keys read between the screens of one demonstration, without the key after the help
// screen or the answer to the stop prompt. The figures must agree with the pause rows and pause()
// calls in screens.cpp.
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

// zero_self clears once without waiting for a key, hence 2 screens with 0 pauses; elsewhere each
// pause leads to one more screen.
int Program::screens() const { return identity == I::zero_self ? 2 : pauses() + 1; }

ZeroRule Program::zero_rule() const {
    if (identity == I::zero_sum || identity == I::zero_self || identity == I::zero_negation ||
        identity == I::zero_product)
        return fraction_entries ? ZeroRule::zero_over_one : ZeroRule::none;
    if (inverse()) return fraction_entries ? ZeroRule::one_over_one : ZeroRule::diagonal;
    return fraction_entries ? ZeroRule::one_over_one : ZeroRule::none;
}

// The argument for rndsigned, so magnitudes stay below it: 10 gives values from -8 to 9. Only the
// inverse identities shrink it as n grows, which holds down the products of an elimination.
int Program::numerator_range(int n) const {
    if (identity == I::inverse_transpose) return n == 2 ? 100 : n == 3 ? 10 : 6;
    if (identity == I::inverse_product) {
        if (fraction_entries) return 9;
        return n == 2 ? 100 : n == 3 ? 20 : 6;
    }
    return 10;
}

// 0 means that no denominator is drawn. Otherwise fill uses abs(r + 1): a range of 4 gives r = 0,
// 1, -2 or 3, and so a denominator of 1, 2, 1 or 4.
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

// The parity of the remainder picks the sign: n = 5 gives 0, 1, -2, 3 or -4. Since -1 can't come
// out, a caller that adds 1 never gets 0. n must be positive.
int Draws::rndsigned(int n) {
    int r = std::rand() % n;
    if (r == 0) return 0;
    return r % 2 == 1 ? r : -r;
}

long long parse_size(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i]))) ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    long long value = 0;
    // The cap after each digit keeps value * 10 within long long for a word of any length, and it
    // lies far above every valid size, so clamping is not affected.
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        value = std::min(value * 10 + (word[i] - '0'), 1000000000000LL);
    return negative ? -value : value;
}

// A wrong number of arguments or a word that parses to 0, such as abc, gives no size, and
// choose_size then draws one. Other numbers are pulled into range: under square_2_4, -3 becomes 2
// and 9 becomes 4.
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
            // The draws 0, 1, -2, 3 and -4 lead to 1, 2, 1, 4 and 3, so size 5 comes only from an
            // argument.
            int n = std::abs(draws.rndsigned(5) + 1);
            return {n, n};
        }
        case S::rows_cols_1_5: {
            int r = std::abs(draws.rndsigned(5) + 1);
            int c = std::abs(draws.rndsigned(5) + 1);
            return {r, c};
        }
    }
    return {};
}

// ---------------------------------------------------------------- arithmetic

namespace {

constexpr wide two53 = static_cast<wide>(1) << 53;
// mul refuses operands from here up, which keeps a product below 2^124 and a sum of two products
// below 2^125.
constexpr wide guard = static_cast<wide>(1) << 62;

// Whether a double holds x exactly: at most 53 significant bits.
bool held(wide x) {
    if (x < 0) x = -x;
    // Zero must leave here, as the loop below would halve it forever.
    if (x == 0) return true;
    while (x % 2 == 0) x /= 2;
    // Only the odd part counts by now: 2^60 passes as 1, while 2^53 + 1 fails.
    return x < two53;
}

wide magnitude(wide v) { return v < 0 ? -v : v; }

bool negative(const Whole& w) { return w.v < 0 || (w.v == 0 && w.negative_zero); }

wide gcd(wide a, wide b) {
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

std::vector<int> small_primes() {
    std::vector<int> table;
    std::vector<bool> composite(10000, false);
    for (int i = 2; i < 10000; ++i) {
        if (composite[static_cast<std::size_t>(i)]) continue;
        table.push_back(i);
        for (int j = i * i; j < 10000; j += i) composite[static_cast<std::size_t>(j)] = true;
    }
    return table;
}

// The part of g made of primes below 10000: what trial division by the table
// removes from a pair whose common divisor is g.
wide table_part(wide g) {
    static const std::vector<int> primes = small_primes();
    wide part = 1;
    for (int p : primes) {
        // g has lost its primes below p by now, so p > g means that g is 1. For g = 20014 = 2 *
        // 10007 the loop runs to the end and part is 2, as the prime 10007 is not in the table.
        if (p > g) break;
        while (g % p == 0) {
            g /= p;
            part *= p;
        }
    }
    return part;
}

}  // namespace

Frac frac(long long n, long long d) { return {Whole{n}, Whole{d}}; }

// Nothing here resets the flag, so it covers all the work done with one Arith object.
void Arith::note(const Whole& w) {
    if (magnitude(w.v) > two53) beyond_double = true;
}

Whole Arith::mul(Whole a, Whole b) {
    if (magnitude(a.v) >= guard || magnitude(b.v) >= guard)
        throw std::logic_error("operand out of the model's range");
    Whole r{a.v * b.v};
    // A zero product takes its sign from both operands, as for doubles: 0 * -3 is -0.
    if (r.v == 0) r.negative_zero = negative(a) != negative(b);
    note(r);
    return r;
}

Whole Arith::add(Whole a, Whole b) {
    Whole r{a.v + b.v};
    // Only -0 + -0 gives -0; 5 + -5 and 0 + -0 both give 0.
    if (r.v == 0) r.negative_zero = a.v == 0 && b.v == 0 && a.negative_zero && b.negative_zero;
    note(r);
    return r;
}

Whole Arith::neg(Whole a) {
    Whole r{-a.v};
    r.negative_zero = a.v == 0 && !a.negative_zero;
    return r;
}

Whole Arith::sub(Whole a, Whole b) { return add(a, neg(b)); }

// Common primes below 10000 are divided out first, so 20014/40028 becomes 10007/20014 and stays
// so. The full gcd is used only if a part would not fit a double, and ValueTooLarge follows if
// that doesn't help.
Frac Arith::reducef(Frac f) {
    Whole n = f.n, d = f.d;
    if (n.v == d.v) return frac(1, 1);
    if (n.v != 0 && d.v != 0) {
        wide part = table_part(gcd(n.v, d.v));
        n.v /= part;
        d.v /= part;
    }
    // The sign moves to the numerator, and neg flips a zero as well: 0/-5 becomes -0/5 here and
    // -0/1 in the next step.
    if (d.v < 0) {
        n = neg(n);
        d = neg(d);
    }
    if (n.v == 0) d = Whole{1};
    if (!held(n.v) || !held(d.v)) {
        wide g = gcd(n.v, d.v);
        n.v /= g;
        d.v /= g;
        if (!held(n.v) || !held(d.v)) throw ValueTooLarge{};
    }
    return {n, d};
}

Frac Arith::addf(Frac a, Frac b) {
    a = reducef(a);
    b = reducef(b);
    return reducef({add(mul(a.n, b.d), mul(b.n, a.d)), mul(a.d, b.d)});
}

Mat Arith::addm(const Mat& a, const Mat& b) {
    Mat c(a.rows, a.cols);
    // Unlike addf, this multiplies the entries as they stand and reduces only the sum. b must have
    // the shape of a, whose entry count drives the loop.
    for (std::size_t i = 0; i < a.e.size(); ++i) {
        const Frac &x = a.e[i], &y = b.e[i];
        c.e[i] = reducef({add(mul(x.n, y.d), mul(y.n, x.d)), mul(x.d, y.d)});
    }
    return c;
}

Mat Arith::subm(const Mat& a, const Mat& b) {
    Mat c(a.rows, a.cols);
    for (std::size_t i = 0; i < a.e.size(); ++i) {
        const Frac &x = a.e[i], &y = b.e[i];
        c.e[i] = reducef({sub(mul(x.n, y.d), mul(y.n, x.d)), mul(x.d, y.d)});
    }
    return c;
}

Mat Arith::smulm(Frac k, const Mat& a) {
    Mat c(a.rows, a.cols);
    for (std::size_t i = 0; i < a.e.size(); ++i)
        c.e[i] = reducef({mul(a.e[i].n, k.n), mul(a.e[i].d, k.d)});
    return c;
}

Mat Arith::mulm(const Mat& a, const Mat& b) {
    Mat c(a.rows, b.cols);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            // addf reduces the running sum after each term. Starting from 0/1 also makes a zero
            // entry come out as 0, not -0. a.cols must equal b.rows.
            Frac acc = frac(0, 1);
            for (int k = 0; k < a.cols; ++k) {
                const Frac &x = a.at(i, k), &y = b.at(k, j);
                acc = addf(acc, {mul(x.n, y.n), mul(x.d, y.d)});
            }
            c.at(i, j) = acc;
        }
    return c;
}

Mat Arith::transpose(const Mat& a) {
    Mat t(a.cols, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int c = 0; c < a.cols; ++c) t.at(c, i) = a.at(i, c);
    return t;
}

Mat Arith::identity(int n) {
    Mat m(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m.at(i, j) = frac(i == j ? 1 : 0, 1);
    return m;
}

Mat Arith::zero(int rows, int cols) {
    Mat m(rows, cols);
    for (auto& f : m.e) f = frac(0, 1);
    return m;
}

// Forward pass: returns the transform; every sweep restarts from the input.
Mat Arith::elimdown(Mat saved) {
    const int n = saved.rows;
    Mat transform = identity(n), elementary;
    for (int sweep = 0; sweep < n; ++sweep) {
        Mat x = saved;
        // Each sweep ends one column earlier than the one before, and only its last elementary
        // matrix enters the transform. For n = 3 that builds E2, then E2 E1, then E2 E1 E0.
        for (int j = 0; j <= n - 1 - sweep; ++j) {
            elementary = identity(n);
            for (int k = j + 1; k < n; ++k)
                elementary.at(k, j) = {neg(x.at(k, j).n), x.at(k, j).d};
            Frac p = x.at(j, j);
            // Rows are never swapped, so a 0 on the diagonal ends the inversion even for an
            // invertible matrix such as 0 1; 1 0.
            if (p.n.v == 0) throw ZeroPivot{};
            if (p.n.v < 0) {
                p.n = neg(p.n);
                p.d = neg(p.d);
            }
            // Column j becomes 1/p on the diagonal and -x/p below it, so the product sets the
            // pivot to 1 and clears the column beneath. A pivot of -2/3 scales by -3/2.
            for (int k = j; k < n; ++k) {
                Frac& e = elementary.at(k, j);
                e.n = mul(e.n, p.d);
                e.d = mul(e.d, p.n);
                if (!held(e.n.v) || !held(e.d.v)) e = reducef(e);
            }
            x = mulm(elementary, x);
        }
        transform = mulm(transform, elementary);
    }
    return transform;
}

// Backward pass on an upper triangular matrix with 1/1 on its diagonal.
Mat Arith::elimup(Mat saved) {
    const int n = saved.rows;
    Mat transform = identity(n), elementary;
    for (int sweep = 0; sweep <= n - 2; ++sweep) {
        Mat x = saved;
        // The last matrix of a sweep belongs to column sweep + 1, so for n = 3 the transform is U1
        // U2, with column 2 cleared first.
        for (int j = n - 1; j >= sweep + 1; --j) {
            elementary = identity(n);
            for (int k = 0; k < j; ++k) elementary.at(k, j) = {neg(x.at(k, j).n), x.at(k, j).d};
            x = mulm(elementary, x);
        }
        transform = mulm(transform, elementary);
    }
    return transform;
}

Mat Arith::invm(const Mat& x) {
    const int n = x.rows;
    Mat augmented(n, 2 * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            augmented.at(i, j) = x.at(i, j);
            augmented.at(i, n + j) = frac(i == j ? 1 : 0, 1);
        }
    Mat lower = elimdown(x);
    // lower turns [x | 1] into [upper | lower], and back turns that into [1 | inverse], which is
    // why the result is the right half.
    Mat work = mulm(lower, augmented);
    Mat upper = mulm(lower, x);
    Mat back = elimup(upper);
    augmented = mulm(back, work);
    Mat result(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) result.at(i, j) = augmented.at(i, n + j);
    return result;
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
            // The denominator is drawn even when a zero rule then replaces it, so each entry uses
            // the same count of random values.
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
        // The numerator is one of 1, 2, -1, 4, -3, 6, -5, 8 and -7, never 0. k is drawn before A,
        // and A before B.
        long long n = draws.rndsigned(9) + 1;
        long long d = p.fraction_entries ? std::abs(draws.rndsigned(9) + 1) : 1;
        in.k = frac(n, d);
    }
    in.a = fill(p, dims.rows, dims.cols, draws);
    if (two_inputs(p.identity)) in.b = fill(p, dims.rows, dims.cols, draws);
    return in;
}

std::string decimal(const Whole& w) {
    if (w.v == 0) return w.negative_zero ? "-0" : "0";
    wide v = magnitude(w.v);
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    if (w.v < 0) s.push_back('-');
    std::reverse(s.begin(), s.end());
    return s;
}

}  // namespace e2e
