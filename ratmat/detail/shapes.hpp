#pragma once
// The checks of shapes and storage that the routines make before they read or
// write anything: each ends through the failure path with a message naming
// its routine where the matrices are not as the routine takes them, so that no
// routine reads or writes past the storage its records describe.

#include <ratmat/matrix.hpp>

namespace ratmat::detail {

// What mulm's check found: the product's rows, its inner count (the left
// operand's columns) and its columns. Only check_product makes one.
class product_shape {
public:
    int rows() const { return rows_; }
    int inner() const { return inner_; }
    int columns() const { return columns_; }

private:
    product_shape(int rows, int inner, int columns) : rows_(rows), inner_(inner), columns_(columns) {}
    friend product_shape check_product(const rmatrix* a, const rmatrix* b, const rmatrix* c);
    int rows_, inner_, columns_;
};

// c = a b may be formed: a's columns at most b's rows, c of at least the
// product's rows and columns, on storage apart from both operands.
product_shape check_product(const rmatrix* a, const rmatrix* b, const rmatrix* c);

// The ten matrices of an inverse, in the order invm takes them.
struct inverse_matrices {
    rmatrix* source;
    const rmatrix* copy;
    rmatrix *result, *transform, *elementary, *previous, *scratch, *saved, *augmented, *work;
};

// What invm's check found: the order n of the source. Only check_inverse
// makes one.
class inverse_shape {
public:
    int n() const { return n_; }

private:
    explicit inverse_shape(int n) : n_(n) {}
    friend inverse_shape check_inverse(const inverse_matrices& all, const char* routine);
    int n_;
};

// The ten as invm takes them (the table of its matrices): the source square,
// n x n, the other seven square ones n x n too, the augmented and work
// matrices n x 2n, all ten on storage of their own. Every entry to invm
// checks so first; routine names it in the message.
inverse_shape check_inverse(const inverse_matrices& all, const char* routine);

// The six matrices of a pass, in the order the passes take them.
struct pass_matrices {
    rmatrix *transform, *elementary, *previous, *scratch, *saved, *target;
};

// What a pass's check found: the order n of the target. Only check_pass
// makes one.
class pass_shape {
public:
    int n() const { return n_; }

private:
    explicit pass_shape(int n) : n_(n) {}
    friend pass_shape check_pass(const pass_matrices& pass, const char* routine);
    int n_;
};

// The six as a pass takes them: the target square, n x n, the other five
// n x n too. routine names the pass in the message.
pass_shape check_pass(const pass_matrices& pass, const char* routine);

}  // namespace ratmat::detail
