/*
 * Ends the process on failure, through an installed stop if there is one, else through a console
 * prompt.
 */
#include <ratmat/failure.hpp>

#include <cstdio>
#include <cstdlib>

namespace ratmat {

namespace {

failurestop replacement = nullptr;

}  // namespace

failurestop setfailurestop(failurestop stop) {
    const failurestop previous = replacement;
    replacement = stop;
    return previous;
}

void fail(const char* message) { fail(message, "\n Press a key to continue"); }

void fail(const char* message, const char* prompt) {
    if (replacement != nullptr) {
        // The default is back once a replacement has run.
        const failurestop stop = replacement;
        // Cleared before the call, so a failure raised inside stop takes the printing branch
        // instead of calling stop again without end.
        replacement = nullptr;
        stop(message, prompt);
    } else {
        std::printf("%s", message);
        std::printf("%s", prompt);
        std::fflush(stdout);
        std::getchar();
    }
    std::exit(1);
}

}  // namespace ratmat
