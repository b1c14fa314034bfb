// What the manual pages say of each program, from its description: one line
// a program, in the build's order, with tabs between the fields
//
//   name  statement  entries  size arguments
//
// for instance "nulaz<TAB>A + m0 = m0 + A<TAB>whole numbers<TAB>ROWS COLUMNS".

#include <cstdio>

#include <programs/catalog.hpp>

int main() {
    for (const shell::program* p : programs::all)
        std::printf("%s\t%s\t%s\t%s\n", p->name, p->demo->statement,
                    p->entries.whole_numbers() ? "whole numbers" : "fractions", p->size->operands);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
