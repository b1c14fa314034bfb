/*
 * Forwards each call on the library's matrices and fractions to the exact model and brings the
 * result back. A fraction crosses by value, its two members copied into the other type and out
 * again. A matrix crosses as a short-lived record of its rows, its width and its data pointer, so
 * entries the model stores land in the caller's matrix and no step copies them back.
 */
#pragma once
// The exact model (tests/oracle/model.hpp) on the library's types, with the
// library's signatures: the one adapter of the oracle to them, for the unit
// tests and the fuzz targets. A failure is thrown (too_large, zero_pivot).

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

#include <oracle/model.hpp>

namespace rmtest::model {

using ratmat::fraction;
using ratmat::rmatrix;
using oracle::model::too_large;
using oracle::model::zero_pivot;
namespace exact = oracle::model;

inline exact::fraction to_model(fraction f) { return {f.numerator, f.denominator}; }
inline fraction from_model(exact::fraction f) { return {f.numerator, f.denominator}; }
// The model's record of m: the same storage.
inline exact::record to_model(const rmatrix* m) { return {m->rows, m->width, m->data}; }

inline fraction reducef(double n, double d) { return from_model(exact::reducef(n, d)); }
inline fraction addf(fraction a, fraction b) { return from_model(exact::addf(to_model(a), to_model(b))); }
// One entry of addm (sign +1) or subm (sign -1), and one of smulm.
inline fraction combine(fraction a, fraction b, int sign) {
    // The name handed over follows the sign: +1 goes as "addm", and 0 or less would go as "subm".
    return from_model(exact::combine(to_model(a), to_model(b), sign, sign > 0 ? "addm" : "subm"));
}
// The fraction comes first here and the scalar kn/kd after it, the reverse of smulm.
inline fraction scaled(fraction a, double kn, double kd) { return from_model(exact::scaled(to_model(a), kn, kd)); }

inline void addm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    const exact::record x = to_model(a), y = to_model(b);
    exact::record z = to_model(c);
    exact::addm(&x, &y, &z);
}
inline void subm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    const exact::record x = to_model(a), y = to_model(b);
    exact::record z = to_model(c);
    exact::subm(&x, &y, &z);
}
inline void smulm(double kn, double kd, const rmatrix* a, rmatrix* b) {
    const exact::record x = to_model(a);
    exact::record y = to_model(b);
    exact::smulm(kn, kd, &x, &y);
}
inline void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c) {
    const exact::record x = to_model(a), y = to_model(b);
    exact::record z = to_model(c);
    exact::mulm(&x, &y, &z);
}
inline void elimdown(rmatrix* t, rmatrix* e, rmatrix* p, rmatrix* s, rmatrix* v, rmatrix* x) {
    // The records stand in parameter order, the target x last as m[5]. Arguments that name the
    // same matrix get separate records over one storage, so the model meets the same sharing as
    // the library.
    exact::record m[6] = {to_model(t), to_model(e), to_model(p), to_model(s), to_model(v), to_model(x)};
    exact::elimdown(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
}
inline void elimup(rmatrix* t, rmatrix* e, rmatrix* p, rmatrix* s, rmatrix* v, rmatrix* x) {
    exact::record m[6] = {to_model(t), to_model(e), to_model(p), to_model(s), to_model(v), to_model(x)};
    exact::elimup(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
}
inline void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
                 rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work) {
    // copy is const, yet its record goes into the same array as the others, because the const of
    // an rmatrix does not reach the entries behind its data pointer.
    exact::record m[10] = {to_model(source),   to_model(copy),     to_model(result),  to_model(transform),
                           to_model(elementary), to_model(previous), to_model(scratch), to_model(saved),
                           to_model(augmented), to_model(work)};
    exact::invm(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9]);
}

}  // namespace rmtest::model
