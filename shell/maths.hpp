#pragma once
// Values as mathematics writes them, in every typeset view (the page, the
// Markdown and LaTeX documents): an entry n/1 is written n, a fraction is
// built up with its sign in front, and a zero is 0 whatever the sign of its
// numerator; the integer style writes the numerator alone. Values are as
// stored otherwise: 4/6 stays 4/6.

#include <cstddef>

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>
#include <shell/screens.hpp>

namespace shell {

// The parts of a typeset value.
struct typeset {
    bool negative = false;
    bool whole = true;        // no denominator written
    char numerator[320] = {};  // digits
    char denominator[320] = {};
};

typeset typesetvalue(ratmat::fraction f, ratmat::style s);

// The value in the notation of screens.hpp: "-\frac{3}{2}", "5".
void texvalue(ratmat::fraction f, ratmat::style s, char* text, std::size_t size);

// A row operation in that notation: "R_2 \to R_2 - \frac{3}{2}R_1".
void texrowop(const rowop& op, ratmat::style s, char* text, std::size_t size);

}  // namespace shell
