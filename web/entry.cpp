// The page's entry points: every program's description in one module, run
// by name, and what the page lists about each.

#include <cstring>

#include <programs/catalog.hpp>
#include <programs/identities/identities.hpp>
#include <shell/run.hpp>
#include <web/events.hpp>

namespace {

constexpr int count = sizeof programs::all / sizeof programs::all[0];

const shell::program* at(int i) { return i >= 0 && i < count ? programs::all[i] : nullptr; }

}  // namespace

extern "C" {

int ratmat_programs() { return count; }

const char* ratmat_name(int i) { return at(i) != nullptr ? at(i)->name : ""; }

const char* ratmat_statement(int i) { return at(i) != nullptr ? at(i)->demo->statement : ""; }

// 1 when the program's random entries are whole numbers, 0 for fractions.
int ratmat_whole(int i) { return at(i) != nullptr && at(i)->entries.whole_numbers() ? 1 : 0; }

// The size arguments as --help names them ("N", "ROWS COLUMNS") and their limits.
const char* ratmat_operands(int i) { return at(i) != nullptr ? at(i)->size->operands : ""; }
int ratmat_low(int i) { return at(i) != nullptr ? at(i)->size->low : 0; }
int ratmat_high(int i) { return at(i) != nullptr ? at(i)->size->high : 0; }

// The input matrices as --matrix names them ("A", "B", "m"), and whether
// --scalar gives a k.
int ratmat_inputs(int i) { return at(i) != nullptr ? static_cast<int>(at(i)->demo->inputs.size()) : 0; }
const char* ratmat_input(int i, int j) {
    return j >= 0 && j < ratmat_inputs(i) ? at(i)->demo->inputs[static_cast<std::size_t>(j)].name : "";
}
int ratmat_scalar(int i) { return at(i) != nullptr && at(i)->demo->scalar ? 1 : 0; }

// shell::run of the program named argv[0], its screens also handed to the
// page as events; -1 when there is none of that name.
int ratmat_run(int argc, char** argv) {
    for (const shell::program* p : programs::all)
        if (std::strcmp(p->name, argv[0]) == 0) {
            web::eventscreens events(*p);
            return shell::run(*p, argc, argv, &events);
        }
    return -1;
}

// The identity of program i in the notation of the typeset view.
const char* ratmat_maths(int i) { return at(i) != nullptr ? at(i)->demo->maths : ""; }

// 1 when program i shows an inverse, whose working --steps shows.
int ratmat_steps(int i) { return at(i) != nullptr && at(i)->demo->work.augmented != shell::nil ? 1 : 0; }

}  // extern "C"
