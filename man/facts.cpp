// What the manual pages say of each program, from its description: one line
// a program, in the build's order, with tabs between the fields
//
//   name  statement  entries  size arguments  input matrices  options
//
// for instance "flpkz<TAB>transpose(kA) = k transpose(A)<TAB>whole numbers<TAB>N<TAB>A<TAB>help ... scalar ...".
// The input matrices are their names separated by blanks, the options the
// names of the long options the program reads, without their dashes.

#include <cstdio>

#include <programs/catalog.hpp>
#include <shell/options.hpp>

namespace {

// Words separated by blanks.
class words {
public:
    void put(const char* word) {
        std::printf("%s%s", separator_, word);
        separator_ = " ";
    }

private:
    const char* separator_ = "";
};

}  // namespace

int main() {
    for (const shell::program* p : programs::all) {
        std::printf("%s\t%s\t%s\t%s\t", p->name, p->demo->statement,
                    p->entries.whole_numbers() ? "whole numbers" : "fractions", p->size->operands);
        words inputs;
        for (const shell::input& in : p->demo->inputs) inputs.put(in.name);
        std::printf("\t");
        words options;
        for (int i = 0; const char* name = shell::optionname(i); ++i)
            if (shell::takesoption(*p, name)) options.put(name);
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
