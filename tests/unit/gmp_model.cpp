/*
 * Fraction and matrix routines worked over GMP integers, with plain double steps where a member is
 * not whole. Doubles enter through of, are multiplied and added as whole values that also carry
 * the sign of a zero, and leave through store, which brings the pair to normal form or throws
 * too_large with the routine's name. The matrix routines apply this entry by entry; both
 * eliminations are built on mulm, and invm chains them. The caller supplies the work matrices, and
 * their contents are overwritten.
 */
#include "gmp_model.hpp"

#include <oracle/primes.hpp>
#include <oracle/walk.hpp>

#include <gmpxx.h>

#include <cmath>
#include <cstddef>

namespace rmtest::gmp {

namespace {

// ---- exact whole numbers with the sign of a zero --------------------------

bool is_whole(double x) { return std::isfinite(x) && std::trunc(x) == x; }

// The value and, for a zero, the sign IEEE arithmetic gives it (rounding to
// nearest): a product is -0 where exactly one factor is negative, a sum only
// as -0 + -0.
struct whole {
    mpz_class v;
    bool minus_zero = false;
};

// x must be finite, since GMP has no integer for an infinity or a NaN; callers test is_whole
// first. The integer cannot hold -0, so that sign is kept beside it.
whole of(double x) { return {mpz_class(x), x == 0 && std::signbit(x)}; }

bool negative(const whole& w) { return w.v < 0 || (w.v == 0 && w.minus_zero); }

whole operator*(const whole& a, const whole& b) {
    whole r{a.v * b.v};
    // The sign of a zero factor counts too: 0 * -3 gives -0, and -0 * -3 gives +0.
    r.minus_zero = r.v == 0 && negative(a) != negative(b);
    return r;
}

whole operator+(const whole& a, const whole& b) {
    whole r{a.v + b.v};
    r.minus_zero = r.v == 0 && a.v == 0 && b.v == 0 && a.minus_zero && b.minus_zero;
    return r;
}

whole operator-(const whole& a) { return {-a.v, a.v == 0 && !a.minus_zero}; }
whole operator-(const whole& a, const whole& b) { return a + -b; }

// A double holds x: below 2^1024 in magnitude, 53 significant bits at most.
bool held(const mpz_class& x) {
    // Zero has no set bit for mpz_scan1 to find, so it is answered first.
    if (x == 0) return true;
    const mpz_class m = abs(x);
    const std::size_t bits = mpz_sizeinbase(m.get_mpz_t(), 2);
    // The width without trailing zero bits decides: 2^60 has 61 bits, 60 of them trailing zeros,
    // and is held; 2^53 + 1 needs all its 54 bits and is not.
    return bits <= 1024 && bits - mpz_scan1(m.get_mpz_t(), 0) <= 53;
}

double to_double(const whole& w) {
    if (w.v == 0) return w.minus_zero ? -0.0 : 0.0;
    return w.v.get_d();  // exact: only held values come here
}

// The part of g whose primes are in the table.
mpz_class table_part(mpz_class g) {
    mpz_class part = 1;
    for (const std::int64_t entry : oracle::prime_table()) {
        if (g == 1) break;
        const auto p = static_cast<unsigned long>(entry);
        // g must not be zero: every prime divides zero, and this loop would not end. store asks
        // only for the gcd of two nonzero members.
        while (mpz_divisible_ui_p(g.get_mpz_t(), p) != 0) {
            mpz_divexact_ui(g.get_mpz_t(), g.get_mpz_t(), p);
            part *= p;
        }
    }
    return part;
}

// mpz_divexact gives a right quotient only where by divides x; store passes divisors of the gcd.
void divide(whole& x, const mpz_class& by) { mpz_divexact(x.v.get_mpz_t(), x.v.get_mpz_t(), by.get_mpz_t()); }

// The exactness rule on the exact pair n/d.
fraction store(whole n, whole d, const char* routine) {
    // Equality is tested first, so -3/-3 and even 0/0 become 1/1 before the zero rule below can
    // apply.
    if (n.v == d.v) return {1.0, 1.0};
    if (n.v != 0 && d.v != 0) {
        const mpz_class part = table_part(gcd(n.v, d.v));
        divide(n, part);
        divide(d, part);
    }
    // The signs are turned before a zero's denominator is replaced by 1, because the replacement
    // loses the sign: 0/-5 becomes -0/1.
    if (d.v < 0) {
        n = -n;
        d = -d;
    }
    if (n.v == 0) d = whole{1};
    if (!held(n.v) || !held(d.v)) {
        // Common factors outside the table are taken out only here, when a member does not fit a
        // double; a pair that fits keeps them.
        if (n.v != 0 && d.v != 0) {
            const mpz_class rest = gcd(n.v, d.v);
            divide(n, rest);
            divide(d, rest);
        }
        if (!held(n.v) || !held(d.v)) throw too_large{routine};
    }
    return {to_double(n), to_double(d)};
}

bool all_whole(double a, double b, double c, double d) {
    return is_whole(a) && is_whole(b) && is_whole(c) && is_whole(d);
}

// ---- fractions and entries ------------------------------------------------

// addf's steps, failing in the name of routine.
fraction add(fraction a, fraction b, const char* routine) {
    // Both operands are reduced before the cross products, which cross does not do. 1/2 + 1/3
    // gives 1*3 + 1*2 over 2*3, so 5/6.
    a = reducef(a.numerator, a.denominator);
    b = reducef(b.numerator, b.denominator);
    if (all_whole(a.numerator, a.denominator, b.numerator, b.denominator))
        return store(of(a.numerator) * of(b.denominator) + of(b.numerator) * of(a.denominator),
                     of(a.denominator) * of(b.denominator), routine);
    return reducef(a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator);
}

// an bd + sign bn ad over ad bd, the operands as they stand.
fraction cross(fraction a, fraction b, int sign, const char* routine) {
    const double an = a.numerator, ad = a.denominator, bn = b.numerator, bd = b.denominator;
    if (all_whole(an, ad, bn, bd)) {
        const whole left = of(an) * of(bd), right = of(bn) * of(ad);
        return store(sign > 0 ? left + right : left - right, of(ad) * of(bd), routine);
    }
    return reducef(sign > 0 ? an * bd + bn * ad : an * bd - bn * ad, ad * bd);
}

fraction scaled(fraction a, double kn, double kd) {
    if (all_whole(a.numerator, a.denominator, kn, kd))
        return store(of(a.numerator) * of(kn), of(a.denominator) * of(kd), "smulm");
    return reducef(a.numerator * kn, a.denominator * kd);
}

// ---- matrices -------------------------------------------------------------

double* at(const rmatrix* m, int r, int c) { return m->data + static_cast<std::ptrdiff_t>(r) * m->width + 2 * c; }
// An entry is two neighbouring doubles, numerator then denominator. Since width counts doubles,
// the loops run to width / 2 columns.
fraction get(const rmatrix* m, int r, int c) { return {at(m, r, c)[0], at(m, r, c)[1]}; }
void put(rmatrix* m, int r, int c, fraction f) {
    at(m, r, c)[0] = f.numerator;
    at(m, r, c)[1] = f.denominator;
}

void copy(const rmatrix* from, rmatrix* to) {
    for (int r = 0; r < from->rows; ++r)
        for (int c = 0; c < from->width / 2; ++c) put(to, r, c, get(from, r, c));
}

void identity(rmatrix* m) {
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->width / 2; ++c) put(m, r, c, {r == c ? 1.0 : 0.0, 1.0});
}

// The shape comes from a alone, so out and a second operand read by entry must be at least as
// large.
template <class Entry>
void each(const rmatrix* a, rmatrix* out, Entry entry) {
    for (int r = 0; r < a->rows; ++r)
        for (int c = 0; c < a->width / 2; ++c) put(out, r, c, entry(r, c));
}

// An elementary entry times the pivot's members: kept as built where doubles
// hold both exact products, else their normal form.
void scale_entry(double* e, double by_numerator, double by_denominator) {
    if (!all_whole(e[0], e[1], by_numerator, by_denominator)) {
        e[0] *= by_numerator;
        e[1] *= by_denominator;
        return;
    }
    const whole n = of(e[0]) * of(by_numerator), d = of(e[1]) * of(by_denominator);
    // A product that fits is not reduced: -2/3 scaled by 6 and 4 stays -12/12.
    const fraction f = held(n.v) && held(d.v) ? fraction{to_double(n), to_double(d)} : store(n, d, "elimdown");
    e[0] = f.numerator;
    e[1] = f.denominator;
}

// E(k, j) := -X(k, j) as stored, for the rows k given.
void negated_column(rmatrix* e, const rmatrix* x, int j, int from, int to) {
    for (int k = from; k < to; ++k) put(e, k, j, {-at(x, k, j)[0], at(x, k, j)[1]});
}

}  // namespace

fraction reducef(double n, double d) {
    // On whole members the walk divides out the table's common primes and
    // nothing else; its quotients are held, so nothing more can be needed.
    if (is_whole(n) && is_whole(d)) return store(of(n), of(d), "reducef");
    // Members GMP cannot take as integers are reduced by the walk on the doubles themselves.
    const oracle::pair p = oracle::walk(n, d);
    return {p.numerator, p.denominator};
}

fraction addf(fraction a, fraction b) { return add(a, b, "addf"); }

void addm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    each(a, c, [&](int r, int j) { return cross(get(a, r, j), get(b, r, j), +1, "addm"); });
}

void subm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    each(a, c, [&](int r, int j) { return cross(get(a, r, j), get(b, r, j), -1, "subm"); });
}

void smulm(double kn, double kd, const rmatrix* a, rmatrix* b) {
    each(a, b, [&](int r, int j) { return scaled(get(a, r, j), kn, kd); });
}

// c must be neither a nor b: its entries are written while later ones still read both operands.
// The eliminations therefore copy x to s before each product.
void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    for (int i = 0; i < a->rows; ++i)
        for (int j = 0; j < b->width / 2; ++j) {
            // Starting from +0 keeps a sum of whole zero terms at +0, even when each term is -0.
            fraction sum{0.0, 1.0};
            for (int k = 0; k < a->width / 2; ++k) {
                const fraction l = get(a, i, k), r = get(b, k, j);
                // A term in plain doubles is left unreduced here, as add reduces both its operands
                // anyway.
                const fraction term = all_whole(l.numerator, l.denominator, r.numerator, r.denominator)
                                          ? store(of(l.numerator) * of(r.numerator),
                                                  of(l.denominator) * of(r.denominator), "mulm")
                                          : fraction{l.numerator * r.numerator, l.denominator * r.denominator};
                sum = add(sum, term, "mulm");
            }
            put(c, i, j, sum);
        }
}

// Each sweep restarts from the saved x and stops one column earlier, so its last e is E(n-1), then
// E(n-2), down to E(0). Multiplying t by that e on the right gives t = E(n-1)...E(0) with a single
// elementary matrix in store. At the end x holds E(0) X, not the reduced matrix, and e holds E(0).
void elimdown(rmatrix* t, rmatrix* e, rmatrix* p, rmatrix* s, rmatrix* v, rmatrix* x) {
    const int n = x->rows;
    copy(x, v);
    identity(t);
    for (int sweep = 0; sweep < n; ++sweep) {
        copy(v, x);
        for (int j = 0; j < n - sweep; ++j) {
            identity(e);
            negated_column(e, x, j, j + 1, n);
            fraction pivot = get(x, j, j);
            // Rows are not exchanged, so a zero on the diagonal ends the elimination even if the
            // matrix has an inverse.
            if (pivot.numerator == 0) throw zero_pivot{};
            if (pivot.numerator < 0) pivot = {-pivot.numerator, -pivot.denominator};
            // The swapped arguments divide by the pivot. With pivot -2/1 and 4/1 below it, the
            // diagonal becomes -1/2 and the entry below -4/1 becomes 4/2.
            for (int k = j; k < n; ++k) scale_entry(at(e, k, j), pivot.denominator, pivot.numerator);
            copy(x, s);
            mulm(e, s, x);
        }
        copy(t, p);
        mulm(p, e, t);
    }
}

// Clears above the diagonal without dividing by pivots, so x must be upper triangular with ones on
// the diagonal. The sweeps end at columns 1, 2, up to n-1, which makes t = F(1)...F(n-1) and
// leaves x as F(n-1) times its input. For n = 1 no sweep runs and e is not written.
void elimup(rmatrix* t, rmatrix* e, rmatrix* p, rmatrix* s, rmatrix* v, rmatrix* x) {
    const int n = x->rows;
    copy(x, v);
    identity(t);
    for (int sweep = 0; sweep < n - 1; ++sweep) {
        copy(v, x);
        for (int j = n - 1; j > sweep; --j) {
            identity(e);
            negated_column(e, x, j, 0, j);
            copy(x, s);
            mulm(e, s, x);
        }
        copy(t, p);
        mulm(p, e, t);
    }
}

// With L from elimdown and M from elimup, [X | I] becomes L [X | I] = [U | L] in work, then M [U |
// L] = [I | M L] in augmented, whose right half is the inverse. copy_of_source must equal source
// on entry.
void invm(rmatrix* source, const rmatrix* copy_of_source, rmatrix* result, rmatrix* transform, rmatrix* elementary,
          rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work) {
    const int n = source->rows;
    identity(transform);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            put(augmented, r, c, get(source, r, c));
            put(augmented, r, n + c, get(transform, r, c));
        }
    elimdown(transform, elementary, previous, scratch, saved, source);
    mulm(transform, augmented, work);
    // elimdown has left E(0) X in source, so U is formed again from the untouched copy.
    mulm(transform, copy_of_source, source);
    elimup(transform, elementary, previous, scratch, saved, source);
    mulm(transform, work, augmented);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) put(result, r, c, get(augmented, r, n + c));
}

}  // namespace rmtest::gmp
