// checkpivot: the zero-pivot stop.

#include <cstdio>
#include <cstdlib>

#include <ratmat/inverse.hpp>

namespace ratmat {

void checkpivot(fraction pivot) {
    if (pivot.numerator != 0) return;
    std::printf("\n The value of pivot is 0. ");
    std::printf("\n You must use another method.");
    std::printf("\n\n Press a key to continue \n");
    std::fflush(stdout);
    std::getchar();
    std::exit(1);
}

}  // namespace ratmat
