#pragma once
// The fast routines: each gives its reference's results bit for bit and is
// taken only where the predicate named after it holds. Those of mulm, the
// passes and invm take every whole, finite member with a nonzero
// denominator, at any magnitude; those of reducef and addf every whole,
// finite member; those of an entry of addm, subm and smulm, and printm's,
// whole members below 2^63 only. Other entries (non-whole or non-finite
// members, zero denominators where those are not taken, larger members where
// only small ones are) and pass matrices that share storage are left to the
// reference.

#include <cassert>
#include <optional>

#include <ratmat/detail/shapes.hpp>
#include <ratmat/detail/whole.hpp>
#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

namespace ratmat::fast {

using detail::inverse_matrices;
using detail::pass_matrices;

class in_range;
class settled;
struct product_operands;
struct inverse_operands;

// mulm on operands in range, the result on storage of its own: settled (in
// normal form, denominators positive). Where the right operand is known
// settled, its terms with a unit of the left one are its entries as they
// stand. A caller making several calls passes one memo to each.
settled mulm(const in_range& a, const in_range& b, rmatrix* c, detail::smooth_memo& memo);
settled mulm(const settled& a, const in_range& b, rmatrix* c, detail::smooth_memo& memo);
settled mulm(const settled& a, const settled& b, rmatrix* c, detail::smooth_memo& memo);
// The passes on a target in range, each sweep run once; the transform they
// leave is settled. A settled target's rows that the first step leaves as
// they are stay so.
settled elimdown(const pass_matrices& pass, const in_range& target, detail::smooth_memo& memo);
settled elimup(const pass_matrices& pass, const in_range& target, detail::smooth_memo& memo);
settled elimup(const pass_matrices& pass, const settled& target, detail::smooth_memo& memo);
void invm(const inverse_matrices& all, const inverse_operands& operands);

// What a fast routine knows of a matrix it reads: every member of its first
// rows x cols entries is whole and finite, every denominator nonzero. Only
// check (which looks) and the fast routines that stored such a matrix make
// one; builds with assertions look again at every one a routine hands back.
class in_range {
public:
    static std::optional<in_range> check(const rmatrix* m, int rows, int cols);
    const rmatrix* matrix() const { return m_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

private:
    in_range(const rmatrix* m, int rows, int cols);
    friend class settled;
    friend void invm(const inverse_matrices&, const inverse_operands&);

    const rmatrix* m_;
    int rows_;
    int cols_;
};

// What a fast routine knows of a matrix it stored itself, beyond in_range:
// every entry is as the settle step leaves it, a zero as +0/1 (settled_entries).
// Only the fast routines that stored such a matrix make one; builds with
// assertions look again at every one a routine hands back.
class settled : public in_range {
private:
    settled(const rmatrix* m, int rows, int cols);
    friend settled mulm(const in_range&, const in_range&, rmatrix*, detail::smooth_memo&);
    friend settled mulm(const settled&, const in_range&, rmatrix*, detail::smooth_memo&);
    friend settled mulm(const settled&, const settled&, rmatrix*, detail::smooth_memo&);
    friend settled elimdown(const pass_matrices&, const in_range&, detail::smooth_memo&);
    friend settled elimup(const pass_matrices&, const in_range&, detail::smooth_memo&);
    friend settled elimup(const pass_matrices&, const settled&, detail::smooth_memo&);
    friend void invm(const inverse_matrices&, const inverse_operands&);
};
// Every member of the first rows x cols entries of m is whole and finite,
// every denominator nonzero.
bool in_range_entries(const rmatrix* m, int rows, int cols);
// Every entry of the first rows x cols of m is what reducef gives for it, and
// no zero is negative: the settle step gives each back as it stands.
bool settled_entries(const rmatrix* m, int rows, int cols);

inline in_range::in_range(const rmatrix* m, int rows, int cols) : m_(m), rows_(rows), cols_(cols) {
    assert(in_range_entries(m, rows, cols));
}
inline settled::settled(const rmatrix* m, int rows, int cols) : in_range(m, rows, cols) {
    assert(settled_entries(m, rows, cols));
}

// mulm applies to a product of the shape mulm checked (the result on
// storage of its own) where that shape is not negative and both operands are
// in range.
struct product_operands {
    in_range a;
    in_range b;
};
std::optional<product_operands> mulm_applies(const rmatrix* a, const rmatrix* b,
                                                  const detail::product_shape& shape);

// A pass of the shape its check found applies where n is at least 1 for
// elimdown, 2 for elimup (given as least), the six are on storage of their
// own and the target is in range; the target as known in range.
std::optional<in_range> pass_applies(const pass_matrices& pass, const detail::pass_shape& shape, int least);

// invm applies to ten matrices of the shape invm checked (n x n and
// n x 2n, on storage of their own) where n is at least 1 and the source and
// the copy are in range. The copy is known in range only where it does not
// hold the source's bytes: where it does, L X is the left half of L [X | I],
// and the copy is not read.
struct inverse_operands {
    in_range source;
    std::optional<in_range> copy;
};
std::optional<inverse_operands> invm_applies(const inverse_matrices& all, const detail::inverse_shape& shape);

// One entry of addm (sign +1) or subm (sign -1) and one of smulm, on whole
// members below 2^63 with nonzero denominators; addf on whole, finite members.
bool combine_applies(fraction a, fraction b);
fraction combine(fraction a, fraction b, int sign, detail::smooth_memo& memo, const char* routine);
bool scale_applies(fraction a, double kn, double kd);
fraction scale(fraction a, double kn, double kd, detail::smooth_memo& memo);
bool addf_applies(fraction a, fraction b);
fraction addf(fraction a, fraction b);

// printm with whole members below 2^63 written digit by digit, a row at a time;
// the predicate is per member.
bool printed(double x);
template <style S>
void printm(const rmatrix* m);

}  // namespace ratmat::fast
