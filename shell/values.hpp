#pragma once
// Values given on the command line in place of random ones: the input
// matrices (--matrix NAME=ROWS) and the scalar k (--scalar K). Entries are
// kept as typed, not brought to lowest terms, as the random draws are.

#include <cstddef>

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>
#include <shell/program.hpp>
#include <shell/sizes.hpp>

namespace shell {

inline constexpr int most_inputs = 2;    // input matrices of an identity
inline constexpr int largest_order = 5;  // rows, or columns, of an input

struct givenmatrix {
    bool present = false;
    int rows = 0;
    int columns = 0;

    // Entry (r, c), counted from 0, as typed.
    ratmat::fraction at(int r, int c) const {
        const ratmat::rmatrix all = storage();
        return ratmat::fractionat(&all, r, c);
    }
    void set(int r, int c, ratmat::fraction f) {
        ratmat::rmatrix all = storage();
        ratmat::setfraction(&all, r, c, f);
    }

private:
    // The entries as a matrix of the largest order, whatever the given shape.
    ratmat::rmatrix storage() const {
        // Only set() writes through it.
        return {largest_order, 2 * largest_order, const_cast<double*>(entries_)};
    }
    double entries_[2 * largest_order * largest_order] = {};
};

struct given {
    givenmatrix matrices[most_inputs];  // in the order of the identity's inputs
    bool scalar = false;
    ratmat::fraction k{0, 1};

    // Once checked, either every input matrix is given or none is.
    bool matrices_given() const { return matrices[0].present; }
    // Their size.
    dimensions size() const { return {matrices[0].rows, matrices[0].columns}; }
};

// Reads the value of --matrix, NAME=ROWS, into g; prints the usage error and
// returns false where the value is not one the program takes.
bool readmatrix(const program& p, const char* value, given& g);

// Reads the value of --scalar the same way, for a program whose identity
// has a scalar.
bool readscalar(const program& p, const char* value, given& g);

// After the options: every input matrix given or none, all of one size,
// and that size the one the size arguments give, where they give one.
bool checkgiven(const program& p, const given& g, int argc, const char* const* argv);

// The program of the same identity with the other kind of entries: flpsq
// for flpsz.
void othervariant(const program& p, char* name, std::size_t size);

// m's entries become those of the given matrix, which has m's shape.
void place(const givenmatrix& g, ratmat::rmatrix* m);

// An entry or k as --matrix and --scalar take it: "3", "-4/6"; "n/1" is "n".
// Writes at most size - 1 characters and a terminating NUL.
void writevalue(char* text, int size, double numerator, double denominator);

}  // namespace shell
