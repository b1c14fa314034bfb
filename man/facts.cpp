// What the manual pages say of each program, from its description: one line
// a program, in the build's order, with tabs between the fields
//
//   name  statement  entries  size arguments  input matrices  scalar
//
// for instance "flpkz<TAB>transpose(kA) = k transpose(A)<TAB>whole numbers<TAB>N<TAB>A<TAB>k".
// The input matrices are their names separated by blanks; the scalar field
// is "k" where the identity has one, "-" where not.

#include <cstdio>

#include <programs/catalog.hpp>

int main() {
    for (const shell::program* p : programs::all) {
        std::printf("%s\t%s\t%s\t%s\t", p->name, p->demo->statement,
                    p->entries.whole_numbers() ? "whole numbers" : "fractions", p->size->operands);
        const char* separator = "";
        for (const shell::input& in : p->demo->inputs) {
            std::printf("%s%s", separator, in.name);
            separator = " ";
        }
        std::printf("\t%s\n", p->demo->scalar ? "k" : "-");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
