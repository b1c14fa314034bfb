/*
 * Computes the fraction and matrix routines in exact GMP integers while operands and stored
 * results remain doubles. Whole operands go through arithmetic, which notes large products and
 * sums in the watch, and then through store and normal, which reduce the pair or throw. If a
 * member is not whole, the same formula runs in plain doubles instead. The matrix routines apply
 * these entry operations to records owned by the caller. invm chains elimdown, elimup and
 * products, and its work matrices carry results from one step to the next, so their order matters.
 */
#include "model.hpp"

#include <cmath>
#include <cstddef>

#include "primes.hpp"

namespace oracle::model {

whole of(double x) { return {mpz_class(x), x == 0 && std::signbit(x)}; }

namespace {

// ---- exact whole numbers with the sign of a zero --------------------------

bool is_whole(double x) { return std::isfinite(x) && std::trunc(x) == x; }

// A product is -0 where exactly one factor is negative, a sum only as -0 + -0.
bool negative(const whole& w) { return w.v < 0 || (w.v == 0 && w.minus_zero); }

// The products and sums formed, noted in a watch where one is given.
class arithmetic {
public:
    explicit arithmetic(watch* w) : watch_(w) {}
    whole mul(const whole& a, const whole& b) const {
        whole r{a.v * b.v};
        // A GMP zero has no sign, so it is derived from the factors: -3 * 0 gives -0, and -3 * -0
        // gives +0.
        r.minus_zero = r.v == 0 && negative(a) != negative(b);
        return note(r);
    }
    whole add(const whole& a, const whole& b) const {
        whole r{a.v + b.v};
        r.minus_zero = r.v == 0 && a.v == 0 && b.v == 0 && a.minus_zero && b.minus_zero;
        return note(r);
    }
    static whole neg(const whole& a) { return {-a.v, a.v == 0 && !a.minus_zero}; }
    // Negating first also yields the right zeros: 0 - 0 becomes 0 + -0, which is +0, while -0 - 0
    // becomes -0 + -0, which is -0.
    whole sub(const whole& a, const whole& b) const { return add(a, neg(b)); }

private:
    whole note(whole r) const {
        static const mpz_class two53 = mpz_class(1) << 53;
        // Exactly 2^53 does not set the flag. It is never cleared here, so one watch gathers over
        // a whole matrix routine.
        if (watch_ != nullptr && abs(r.v) > two53) watch_->beyond_double = true;
        return r;
    }
    watch* watch_;
};

// A double holds x: below 2^1024 in magnitude, 53 significant bits at most.
bool held(const mpz_class& x) {
    // Zero has no set bit for the scan below to find, so it is answered first.
    if (x == 0) return true;
    const mpz_class m = abs(x);
    const std::size_t bits = mpz_sizeinbase(m.get_mpz_t(), 2);
    // Bit length less trailing zeros gives the significant bits: 12 is 1100, so 4 - 2 = 2.
    return bits <= 1024 && bits - mpz_scan1(m.get_mpz_t(), 0) <= 53;
}


// The part of g whose primes are in the table.
mpz_class table_part(mpz_class g) {
    // g must not be zero, since every prime divides zero and the inner loop would not end. That
    // loop removes a prime completely, so a repeated table entry finds nothing more. For g = 12
    // the part grows through 2, 4 and 12.
    mpz_class part = 1;
    for (const std::int64_t entry : oracle::prime_table()) {
        if (g == 1) break;
        const auto p = static_cast<unsigned long>(entry);
        while (mpz_divisible_ui_p(g.get_mpz_t(), p) != 0) {
            mpz_divexact_ui(g.get_mpz_t(), g.get_mpz_t(), p);
            part *= p;
        }
    }
    return part;
}

// by must divide x exactly, as mpz_divexact gives a correct quotient only then.
void divide(whole& x, const mpz_class& by) { mpz_divexact(x.v.get_mpz_t(), x.v.get_mpz_t(), by.get_mpz_t()); }

}  // namespace

exact_pair normal(whole n, whole d, const char* routine) {
    // Comes before the other rules, so 0/0 becomes 1/1, whatever signs the zeros carry.
    if (n.v == d.v) return {{1}, {1}};
    if (n.v != 0 && d.v != 0) {
        // 12/-18 has the common factor 6 and becomes 2/-3, then -2/3 by the sign step. 10007/20014
        // stays as it is: the common prime 10007 lies beyond the table, and doubles hold both
        // members.
        const mpz_class part = table_part(gcd(n.v, d.v));
        divide(n, part);
        divide(d, part);
    }
    if (d.v < 0) {
        n = arithmetic::neg(n);
        d = arithmetic::neg(d);
    }
    // Follows the sign step so that a negative denominator still marks the zero: 0/-5 becomes
    // -0/5, then -0/1. A nonzero n over 0 keeps its zero denominator.
    if (n.v == 0) d = whole{1};
    if (!held(n.v) || !held(d.v)) {
        if (n.v != 0 && d.v != 0) {
            const mpz_class rest = gcd(n.v, d.v);
            divide(n, rest);
            divide(d, rest);
        }
        if (!held(n.v) || !held(d.v)) throw too_large{routine};
    }
    return {n, d};
}

double to_double(const whole& w) {
    if (w.v == 0) return w.minus_zero ? -0.0 : 0.0;
    return w.v.get_d();  // exact: only held values come here
}

namespace {

// The exactness rule on the exact pair n/d, stored.
fraction store(whole n, whole d, const char* routine) {
    const exact_pair p = normal(std::move(n), std::move(d), routine);
    return {to_double(p.n), to_double(p.d)};
}

bool all_whole(double a, double b, double c, double d) {
    return is_whole(a) && is_whole(b) && is_whole(c) && is_whole(d);
}

// ---- fractions and entries ------------------------------------------------

// addf's steps, failing in the name of routine.
fraction add(fraction a, fraction b, const char* routine, const arithmetic& x) {
    // Both operands are reduced before the cross products are formed: 2/4 + 1/3 becomes 1/2 + 1/3,
    // then (3 + 2)/6 = 5/6.
    a = reducef(a.numerator, a.denominator);
    b = reducef(b.numerator, b.denominator);
    if (all_whole(a.numerator, a.denominator, b.numerator, b.denominator))
        return store(x.add(x.mul(of(a.numerator), of(b.denominator)), x.mul(of(b.numerator), of(a.denominator))),
                     x.mul(of(a.denominator), of(b.denominator)), routine);
    // This path works in rounded doubles and bypasses the watch.
    return reducef(a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator);
}

// ---- matrices -------------------------------------------------------------

double* at(const record* m, int r, int c) { return m->data + static_cast<std::ptrdiff_t>(r) * m->width + 2 * c; }
fraction get(const record* m, int r, int c) { return {at(m, r, c)[0], at(m, r, c)[1]}; }
void put(record* m, int r, int c, fraction f) {
    at(m, r, c)[0] = f.numerator;
    at(m, r, c)[1] = f.denominator;
}

void copy(const record* from, record* to) {
    for (int r = 0; r < from->rows; ++r)
        for (int c = 0; c < from->width / 2; ++c) put(to, r, c, get(from, r, c));
}

void identity(record* m) {
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->width / 2; ++c) put(m, r, c, {r == c ? 1.0 : 0.0, 1.0});
}

template <class Entry>
void each(const record* a, record* out, Entry entry) {
    // The shape comes from a. Each entry is computed in full before it is written, so out may be a
    // itself.
    for (int r = 0; r < a->rows; ++r)
        for (int c = 0; c < a->width / 2; ++c) put(out, r, c, entry(r, c));
}

// An elementary entry times the pivot's members: kept as built where doubles
// hold both exact products, else their normal form.
void scale_entry(double* e, double by_numerator, double by_denominator, const arithmetic& x) {
    if (!all_whole(e[0], e[1], by_numerator, by_denominator)) {
        e[0] *= by_numerator;
        e[1] *= by_denominator;
        return;
    }
    const whole n = x.mul(of(e[0]), of(by_numerator)), d = x.mul(of(e[1]), of(by_denominator));
    // Products that fit stay unreduced: -2/1 scaled by 1 and 4 is kept as -2/4. The normal form
    // follows when mulm multiplies the entry.
    const fraction f = held(n.v) && held(d.v) ? fraction{to_double(n), to_double(d)} : store(n, d, "elimdown");
    e[0] = f.numerator;
    e[1] = f.denominator;
}

// E(k, j) := -X(k, j) as stored, for the rows k given.
void negated_column(record* e, const record* x, int j, int from, int to) {
    // The sign goes on the numerator, so a zero entry of X gives -0 here.
    for (int k = from; k < to; ++k) put(e, k, j, {-at(x, k, j)[0], at(x, k, j)[1]});
}

}  // namespace

fraction reducef(double n, double d) {
    // On whole members the walk divides out the table's common primes and
    // nothing else; its quotients are held, so nothing more can be needed.
    if (is_whole(n) && is_whole(d)) return store(of(n), of(d), "reducef");
    return walk(n, d);
}

fraction addf(fraction a, fraction b, watch* w) { return add(a, b, "addf", arithmetic(w)); }

// an bd + sign bn ad over ad bd, the operands as they stand.
fraction combine(fraction a, fraction b, int sign, const char* routine, watch* w) {
    const arithmetic x(w);
    const double an = a.numerator, ad = a.denominator, bn = b.numerator, bd = b.denominator;
    if (all_whole(an, ad, bn, bd)) {
        const whole left = x.mul(of(an), of(bd)), right = x.mul(of(bn), of(ad));
        // For 1/2 - 1/3 this stores (3 - 2)/6 = 1/6.
        return store(sign > 0 ? x.add(left, right) : x.sub(left, right), x.mul(of(ad), of(bd)), routine);
    }
    return reducef(sign > 0 ? an * bd + bn * ad : an * bd - bn * ad, ad * bd);
}

fraction scaled(fraction a, double kn, double kd, watch* w) {
    const arithmetic x(w);
    if (all_whole(a.numerator, a.denominator, kn, kd))
        return store(x.mul(of(a.numerator), of(kn)), x.mul(of(a.denominator), of(kd)), "smulm");
    return reducef(a.numerator * kn, a.denominator * kd);
}

void addm(const record* a, const record* b, record* c, watch* w) {
    each(a, c, [&](int r, int j) { return combine(get(a, r, j), get(b, r, j), +1, "addm", w); });
}

void subm(const record* a, const record* b, record* c, watch* w) {
    each(a, c, [&](int r, int j) { return combine(get(a, r, j), get(b, r, j), -1, "subm", w); });
}

void smulm(double kn, double kd, const record* a, record* b, watch* w) {
    each(a, b, [&](int r, int j) { return scaled(get(a, r, j), kn, kd, w); });
}

void mulm(const record* a, const record* b, record* c, watch* w) {
    const arithmetic x(w);
    // c must be neither a nor b, because entries are written while later ones still read both
    // operands. Each term is normalised before it is added and the running sum after each
    // addition, so an intermediate value can throw too_large even where the final sum would fit.
    for (int i = 0; i < a->rows; ++i)
        for (int j = 0; j < b->width / 2; ++j) {
            fraction sum{0.0, 1.0};
            for (int k = 0; k < a->width / 2; ++k) {
                const fraction l = get(a, i, k), r = get(b, k, j);
                const fraction term = all_whole(l.numerator, l.denominator, r.numerator, r.denominator)
                                          ? store(x.mul(of(l.numerator), of(r.numerator)),
                                                  x.mul(of(l.denominator), of(r.denominator)), "mulm")
                                          : fraction{l.numerator * r.numerator, l.denominator * r.denominator};
                sum = add(sum, term, "mulm", x);
            }
            put(c, i, j, sum);
        }
}

// Builds in t the product of the elementary matrices that bring x to upper triangular form with a
// unit diagonal. Just one elementary matrix is kept at a time, so each sweep replays the
// elimination from the saved x and stops one column earlier than the last. For n = 3 the sweeps
// end with E2, E1 and E0 in e, and t becomes E2 * E1 * E0. x is left after column 0 alone, not
// triangular.
void elimdown(record* t, record* e, record* p, record* s, record* v, record* x, watch* w) {
    const arithmetic a(w);
    const int n = x->rows;
    copy(x, v);
    identity(t);
    for (int sweep = 0; sweep < n; ++sweep) {
        copy(v, x);
        for (int j = 0; j < n - sweep; ++j) {
            identity(e);
            negated_column(e, x, j, j + 1, n);
            fraction pivot = get(x, j, j);
            // There are no row exchanges, so a zero here ends the routine. The first sweep visits
            // all columns and would meet it, as later sweeps only repeat its beginning.
            if (pivot.numerator == 0) throw zero_pivot{j};
            // Moves the sign to the member that multiplies numerators, so the factor applied to
            // e's denominators is positive.
            if (pivot.numerator < 0) pivot = {-pivot.numerator, -pivot.denominator};
            // Turns column j into 1/pivot on the diagonal and -X(k, j)/pivot below. With pivot 2
            // and a 3 below it, these are 1/2 and -3/2, and the product gives 2 * 1/2 = 1 and 3 -
            // 3/2 * 2 = 0.
            for (int k = j; k < n; ++k) scale_entry(at(e, k, j), pivot.denominator, pivot.numerator, a);
            copy(x, s);
            // The product cannot be formed in place, hence the copy of x in s; p serves t in the
            // same way below.
            mulm(e, s, x, w);
        }
        copy(t, p);
        // e still holds the sweep's last elementary matrix. Multiplying on the right puts earlier
        // columns last, so they act first on a matrix to the right of t.
        mulm(p, e, t, w);
    }
}

// Clears the entries above the diagonal by the same replaying, from the last column leftwards. It
// does no scaling, so x must come with a unit diagonal. For n = 3 the sweeps end at columns 1 and
// 2, and t becomes F1 * F2, with F2 acting first. For n = 1 no sweep runs and t stays the
// identity.
void elimup(record* t, record* e, record* p, record* s, record* v, record* x, watch* w) {
    const int n = x->rows;
    copy(x, v);
    identity(t);
    for (int sweep = 0; sweep < n - 1; ++sweep) {
        copy(v, x);
        for (int j = n - 1; j > sweep; --j) {
            identity(e);
            negated_column(e, x, j, 0, j);
            copy(x, s);
            mulm(e, s, x, w);
        }
        copy(t, p);
        mulm(p, e, t, w);
    }
}

// copy_of_source must equal source on entry, and source is destroyed. With L from the forward pass
// and F from the backward one, [A | I] becomes [U | L], then [I | F * L], whose right half is the
// inverse. For the 1 x 1 matrix 2 the rows are [2 | 1], [1 | 1/2], and the result is 1/2.
void invm(record* source, const record* copy_of_source, record* result, record* transform, record* elementary,
          record* previous, record* scratch, record* saved, record* augmented, record* work, watch* w) {
    const int n = source->rows;
    identity(transform);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            put(augmented, r, c, get(source, r, c));
            put(augmented, r, n + c, get(transform, r, c));
        }
    elimdown(transform, elementary, previous, scratch, saved, source, w);
    mulm(transform, augmented, work, w);
    // elimdown does not leave the triangular matrix in source, so it is formed here from the
    // untouched copy, as elimup needs it.
    mulm(transform, copy_of_source, source, w);
    elimup(transform, elementary, previous, scratch, saved, source, w);
    // augmented was consumed by the product into work and is free to take the final one, which
    // keeps operand and result apart.
    mulm(transform, work, augmented, w);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) put(result, r, c, get(augmented, r, n + c));
}

}  // namespace oracle::model
