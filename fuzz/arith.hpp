#pragma once
// Models of the computing routines on whole members, and the checks of one
// call against them.

#include <string_view>
#include <vector>

#include "support.hpp"

namespace fuzz {

// What each routine must store, computed exactly.
expected model_addf(ratmat::fraction a, ratmat::fraction b);
// An entry of addm (sign +1) or subm (sign -1): a + sign b, cross-multiplied.
expected model_combine(ratmat::fraction a, ratmat::fraction b, int sign);
// An entry of smulm: (kn/kd) a, unreduced scalar.
expected model_scale(ratmat::fraction a, double kn, double kd);
// An entry of mulm: the running sum of left[k] right[k], each term and each
// partial sum normalised.
expected model_dot(const std::vector<ratmat::fraction>& left,
                   const std::vector<ratmat::fraction>& right);

// The routines computed plainly in doubles, noting whether every
// operand, product and sum stayed a whole number below 2^53.
struct literal {
    bool exact = true;
    double take(double x);
    double mul(double a, double b) { return take(take(a) * take(b)); }
    double add(double a, double b) { return take(a + b); }
    double sub(double a, double b) { return take(a - b); }
    ratmat::fraction addf(ratmat::fraction a, ratmat::fraction b);
    ratmat::fraction combine(ratmat::fraction a, ratmat::fraction b, int sign);
    ratmat::fraction scale(ratmat::fraction a, double kn, double kd);
};

// The plain computation's result and the library's agree bit for bit.
bool same_as_plain(ratmat::fraction plain, ratmat::fraction got);

// The call ended through the library's failure path with this text.
void expect_failure(const char* what, const outcome& run, std::string_view text);
// The call returned and printed nothing.
void expect_return(const char* what, const outcome& run);
// A stored entry is the model's, bit for bit (where the model knows it), in
// normal form.
void expect_entry(const char* what, const expected& want, ratmat::fraction got);

// The entry-by-entry check of one call: the failure when some entry cannot be
// held (or, beyond the model, the failure or an entry in normal form), else
// every entry as the model says.
void check_entry(const char* what, const char* routine, const outcome& run, const expected& want,
                 ratmat::fraction got);

// A matrix on storage of exactly its own size.
struct matrix {
    int rows = 0;
    int columns = 0;
    std::vector<double> data;
    ratmat::rmatrix record();
    ratmat::fraction at(int r, int c) const;
    void set(int r, int c, ratmat::fraction f);
};
matrix make_matrix(int rows, int columns);

}  // namespace fuzz
