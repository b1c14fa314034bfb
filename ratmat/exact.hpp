#pragma once
// Exact arithmetic behind the fraction operations: products and sums of whole
// members are formed in 128-bit integers and normalised before they are stored.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat::detail {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

// Members of this magnitude or more cannot be held exactly in a double.
inline constexpr std::int64_t exact_limit = std::int64_t{1} << 53;

// A member the 128-bit path takes: a whole, finite double below 2^63.
inline bool whole(double x) {
    return std::fabs(x) < 0x1p63 && static_cast<double>(static_cast<std::int64_t>(x)) == x;
}

// A member the 64-bit path takes: a whole double below 2^53.
inline bool small_whole(double x) {
    return std::fabs(x) < 0x1p53 && static_cast<double>(static_cast<std::int64_t>(x)) == x;
}

// An entry of the 64-bit path: whole members below 2^53, a nonzero denominator.
inline bool small_pair(double n, double d) { return small_whole(n) && small_whole(d) && d != 0; }

inline i128 wide(double x) { return static_cast<i128>(static_cast<std::int64_t>(x)); }

inline std::int64_t to_int(double x) { return static_cast<std::int64_t>(x); }

// Entry (r, c) of m: its numerator, then its denominator.
inline double* at(const rmatrix* m, int r, int c) {
    return m->data + static_cast<std::ptrdiff_t>(r) * m->width + 2 * c;
}

// The first rows of x and the first rows of y share storage.
bool overlaps(const rmatrix* x, int x_rows, const rmatrix* y, int y_rows);

// An exact product of two whole members; neg0 is the sign a zero product has
// in double arithmetic.
struct product {
    i128 value;
    bool neg0;
};

inline product times(double a, double b) {
    return {wide(a) * wide(b), std::signbit(a) != std::signbit(b)};
}

// Normal form of the exact pair n/d, as reducef gives it for doubles; where a
// member is still too large for a double the remaining common factor goes, and
// where even that is not enough the process fails. neg0 and dneg0 are the signs
// that a zero numerator and a zero denominator have in double arithmetic.
fraction normal(i128 n, i128 d, bool neg0, bool dneg0 = false);

// A nonzero pair n/d of members below 2^63 brought to normal form in place, as
// whole numbers; d != 0. Fails as normal does.
void normalise(std::int64_t& n, std::int64_t& d);

// a + t for a stored fraction a and an exact term t, both normalised first.
fraction add_exact(fraction a, i128 tn, i128 td, bool tneg0, bool tdneg0);

// What a caller of multiply knows of an operand: every entry is in normal
// form (so a term whose other factor is 1/1 or -1/1 needs no normalisation),
// or every member is a whole number below 2^53 and every denominator nonzero.
enum known : unsigned {
    a_normal = 1,
    b_normal = 2,
    a_small = 4,
    b_small = 8,
};

// Every member of the rows x columns block of m is a whole number below 2^53,
// and every denominator is nonzero.
bool small_entries(const rmatrix* m, int rows, int columns);

// c = a b as mulm forms it, for c on storage of its own. True when every entry
// of c is small in the sense above, as it is whenever both operands are.
bool multiply(const rmatrix* a, const rmatrix* b, rmatrix* c, unsigned facts);

// The part of g whose prime factors are all in the table of primes.
std::uint64_t smooth_part(std::uint64_t g);
u128 smooth_part(u128 g);

// Binary gcd; gcd(0, b) = b.
inline std::uint64_t gcd(std::uint64_t a, std::uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    int za = std::countr_zero(a);
    const int zb = std::countr_zero(b);
    const int shift = za < zb ? za : zb;
    b >>= zb;
    while (a != 0) {
        a >>= za;
        const std::uint64_t lo = a < b ? a : b;
        const std::uint64_t diff = a < b ? b - a : a - b;
        za = std::countr_zero(diff);
        b = lo;
        a = diff;
    }
    return b << shift;
}

u128 gcd(u128 a, u128 b);

// gcd of two numbers below 128.
constexpr std::array<std::array<std::uint8_t, 128>, 128> make_small_gcd() {
    std::array<std::array<std::uint8_t, 128>, 128> t{};
    for (unsigned a = 0; a < 128; ++a)
        for (unsigned b = 0; b < 128; ++b) {
            unsigned x = a, y = b;
            while (y != 0) {
                const unsigned r = x % y;
                x = y;
                y = r;
            }
            t[a][b] = static_cast<std::uint8_t>(x);
        }
    return t;
}
inline constexpr auto small_gcd = make_small_gcd();

// gcd(a, b) for a, b >= 1: Euclid's remainders down to the table. Quicker than
// the binary gcd on the members met here, often of quite different sizes.
inline std::uint64_t gcd_euclid(std::uint64_t a, std::uint64_t b) {
    if (a > b) {
        const std::uint64_t t = a;
        a = b;
        b = t;
    }
    while (a >= 128) {
        const std::uint64_t r = b % a;
        if (r == 0) return a;
        b = a;
        a = r;
    }
    return small_gcd[a][b < 128 ? b : b % a];
}

// The steps of a product entry of mulm on whole members below 2^53 and
// nonzero denominators. The running sum starts as 0/1 and is in normal form
// after every step (never a negative zero), so a zero term leaves it as it is
// and its first other term becomes the sum as it stands once normalised.

inline std::uint64_t magnitude64(std::int64_t x) {
    return x < 0 ? -static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
}

// A product or sum that fits the 64-bit routines.
inline bool fits64(std::int64_t x) { return x != INT64_MIN; }

// term where a product does not fit in 64 bits.
void term_wide(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd, std::int64_t& tn,
               std::int64_t& td);

// tn/td := the term (ln/ld)(rn/rd) in normal form; all members nonzero.
inline void term(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd, std::int64_t& tn,
                 std::int64_t& td) {
    if (!__builtin_mul_overflow(ln, rn, &tn) && !__builtin_mul_overflow(ld, rd, &td) && fits64(tn) &&
        fits64(td)) {
        normalise(tn, td);
        return;
    }
    term_wide(ln, ld, rn, rd, tn, td);
}

// num/den := sn/sd + tn/td cross-multiplied, where that fits the 64-bit routines.
inline bool cross_sum(std::int64_t sn, std::int64_t sd, std::int64_t tn, std::int64_t td, std::int64_t& num,
                      std::int64_t& den) {
    std::int64_t left, right;
    return !__builtin_mul_overflow(sn, td, &left) && !__builtin_mul_overflow(tn, sd, &right) &&
           !__builtin_add_overflow(left, right, &num) && !__builtin_mul_overflow(sd, td, &den) && fits64(num) &&
           fits64(den);
}

// sn/sd += tn/td by the whole cross-multiplied sum; both nonzero, in normal
// form, positive denominators; a zero sum is 0/1.
void accumulate(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td);

void settle_large(std::int64_t& n, std::int64_t& d);

// The rest of the normal form for a nonzero pair free of common factors of the
// table, d > 0: equal members become 1/1; a member of 2^53 or more takes the
// remaining common factor with it, or fails.
inline void settle(std::int64_t& n, std::int64_t& d) {
    if (n == d) {
        n = d = 1;
        return;
    }
    if (((magnitude64(n) | static_cast<std::uint64_t>(d)) >> 53) != 0) settle_large(n, d);
}

// sn/sd += tn/td as accumulate does, with two cases done without the common
// factor of the whole sum: for pairs free of common factors of the table, a sum
// over a denominator 1 has none, and a sum over equal denominators d, d in the
// table's range, has that of d and the sum of the numerators.
inline void add_term(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td) {
    std::int64_t num, den;
    if (sd == 1 || td == 1) {
        if (!cross_sum(sn, sd, tn, td, num, den)) {
            accumulate(sn, sd, tn, td);
            return;
        }
    } else if (sd == td && sd <= 9973) {
        num = sn + tn;  // both below 2^53
        den = sd;
        if (num != 0) {
            const auto g = static_cast<std::int64_t>(gcd_euclid(magnitude64(num), static_cast<std::uint64_t>(den)));
            num /= g;
            den /= g;
        }
    } else {
        accumulate(sn, sd, tn, td);
        return;
    }
    if (num == 0) {
        sn = 0;
        sd = 1;
        return;
    }
    sn = num;
    sd = den;
    settle(sn, sd);
}

// The term as term forms it, where left_normal (right_normal) says that the
// left (right) factor is in normal form: a unit factor times such a factor is
// that factor with its sign.
inline void product_term(std::int64_t ln, std::int64_t ld, std::int64_t rn, std::int64_t rd, bool left_normal,
                         bool right_normal, std::int64_t& tn, std::int64_t& td) {
    if (right_normal && ld == 1 && (ln == 1 || ln == -1)) {
        tn = ln * rn;
        td = rd;
    } else if (left_normal && rd == 1 && (rn == 1 || rn == -1)) {
        tn = ln * rn;
        td = ld;
    } else {
        term(ln, ld, rn, rd, tn, td);
    }
}

// Adds a nonzero term to a running sum.
inline void add_to_sum(std::int64_t& sn, std::int64_t& sd, std::int64_t tn, std::int64_t td) {
    if (sn == 0) {
        sn = tn;
        sd = td;
    } else {
        add_term(sn, sd, tn, td);
    }
}

// smooth_part, with the common case inline.
inline std::uint64_t smooth(std::uint64_t g) { return g <= 9973 ? g : smooth_part(g); }

// The failure of a value that cannot be held.
[[noreturn]] void too_large();

}  // namespace ratmat::detail
