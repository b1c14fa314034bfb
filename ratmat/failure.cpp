#include <ratmat/failure.hpp>

#include <cstdio>
#include <cstdlib>

namespace ratmat {

void fail(const char* message) {
    std::printf("%s", message);
    std::printf("\n Press a key to continue");
    std::fflush(stdout);
    std::getchar();
    std::exit(1);
}

}  // namespace ratmat
