// checkpivot: the zero-pivot stop.

#include <ratmat/failure.hpp>
#include <ratmat/inverse.hpp>

namespace ratmat {

void checkpivot(fraction pivot) {
    if (pivot.numerator != 0) return;
    fail("\n The value of pivot is 0. \n You must use another method.", "\n\n Press a key to continue \n");
}

}  // namespace ratmat
