/*
 * Runs the demonstration once and reports success to the caller.
 */
#include "demo.hpp"

int main() {
    demo();
    return 0;
}
