#pragma once
// The kernels: shortcuts that give the reference's results bit for bit, each
// taken only where the predicate named after it holds. A kernel that returns
// false has met a value it does not take (not small: a member of 2^63 or
// more, or one no double holds); its caller then runs the reference from the
// start, on operands the kernel has not changed.

#include <ratmat/detail/addf_small.hpp>
#include <ratmat/detail/reducef_small.hpp>
#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat::kernel {

// One entry of addm/subm or of smulm in 128-bit integers.
bool combine_small_applies(fraction a, fraction b);
bool combine_small(fraction a, fraction b, int sign, fraction& out);
bool scale_small_applies(fraction a, double kn, double kd);
bool scale_small(fraction a, double kn, double kd, fraction& out);

// What a caller of mulm_small knows of an operand: its entries are small, or
// they are also in normal form as mulm stores them (never a negative zero).
// Normal entries that sign as they are hold no -q/q (q > 1), so that a unit
// factor times each is that entry with its sign.
enum known : unsigned {
    a_small = 1,
    b_small = 2,
    a_normal = 4 | a_small,
    b_normal = 8 | b_small,
    a_signs_as_is = 16 | a_normal,
};

// mulm on small entries in 64-bit integers, the result on storage of its own;
// false also where the right operand is not small. Every kernel call takes
// the smooth parts its caller has met (memo); a caller making several calls
// passes one memo to each.
bool mulm_small_applies(const rmatrix* a, const rmatrix* b, const rmatrix* c, unsigned facts);
bool mulm_small(const rmatrix* a, const rmatrix* b, rmatrix* c, unsigned facts, detail::smooth_memo& memo);

// The elimination passes in place, each sweep run once.
bool in_place_applies(rmatrix* const (&pass)[6], int least);
// transform_as_is: whether the transform they leave holds no -q/q.
bool elimdown_in_place(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                       rmatrix* saved, rmatrix* target, detail::smooth_memo& memo,
                       bool* transform_as_is = nullptr);
bool elimup_in_place(rmatrix* transform, rmatrix* elementary, rmatrix* previous, rmatrix* scratch,
                     rmatrix* saved, rmatrix* target, bool target_normal, detail::smooth_memo& memo,
                     bool* transform_as_is = nullptr);

// invm on ten matrices of their own, passing on what each step knows.
bool invm_known_applies(const rmatrix* const (&all)[10]);
void invm_known(rmatrix* source, const rmatrix* copy, rmatrix* result, rmatrix* transform, rmatrix* elementary,
                rmatrix* previous, rmatrix* scratch, rmatrix* saved, rmatrix* augmented, rmatrix* work);

// printm with whole members below 2^63 written digit by digit, a row at a time.
bool digits_apply(double x);
template <style S>
void printm_digits(const rmatrix* m);

}  // namespace ratmat::kernel
