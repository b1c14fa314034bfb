#pragma once
// The reference: every operation written as its algorithm reads, step by
// step, with exactness through the settle step. The public routines run it
// wherever no fast routine applies; the equivalence tests run it beside them.

#include <ratmat/fraction.hpp>
#include <ratmat/inverse.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat::reference {

fraction reducef(double n, double d);
fraction addf(fraction a, fraction b);
// addf's steps, a value too large failing in the name of routine.
fraction add(fraction a, fraction b, const char* routine);

void addm(const rmatrix* a, const rmatrix* b, rmatrix* c);
void subm(const rmatrix* a, const rmatrix* b, rmatrix* c);
void smulm(double kn, double kd, const rmatrix* a, rmatrix* b);
// One entry of addm (sign +1) or subm (sign -1), and one of smulm.
fraction combine(fraction a, fraction b, int sign, const char* routine);
fraction scale(fraction a, double kn, double kd);

void mulm(const rmatrix* a, const rmatrix* b, rmatrix* c);

// Where a pass hands its first sweep's steps (invm's watched form).
struct watcher {
    invwatch watch;
    void* context;
    void operator()(const invstep& step) const { watch(step, context); }
};

void elimdown(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
              rmatrix* target);
void elimup(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch, rmatrix* saved,
            rmatrix* target);
// The same passes, handing their first sweep's steps to watched where given.
void elimdown_watched(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                      rmatrix* saved, rmatrix* target, const watcher* watched);
void elimup_watched(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                    rmatrix* saved, rmatrix* target, const watcher* watched);
void invm(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
          rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work);

// An elementary entry times the pivot's members: held as built where a double
// holds both products, else stored in normal form.
void scale_entry(double* entry, double by_numerator, double by_denominator);

template <style S>
void printm(const rmatrix* m);

}  // namespace ratmat::reference
