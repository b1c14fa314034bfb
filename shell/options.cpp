#include <shell/options.hpp>

#include <cstdio>
#include <cstring>

#ifndef RATMAT_VERSION
#error "RATMAT_VERSION names the version"
#endif

namespace shell {

namespace {

options usage_error(const program& p, const char* format, const char* word) {
    std::fprintf(stderr, "%s: ", p.name);
    std::fprintf(stderr, format, word);
    std::fprintf(stderr, "\nTry '%s --help' for more information.\n", p.name);
    return {.what = options::action::usage_error};
}

// A seed: decimal digits only, at most 4294967295.
bool seedvalue(const char* text, std::uint32_t& seed) {
    if (*text == '\0') return false;
    std::uint64_t value = 0;
    for (const char* s = text; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(*s - '0');
        if (value > UINT32_MAX) return false;
    }
    seed = static_cast<std::uint32_t>(value);
    return true;
}

// "--name" or "--name=value": the value, or nullptr where there is none.
bool named(const char* word, const char* name, const char*& value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(word + 2, name, n) != 0) return false;
    if (word[2 + n] == '\0') {
        value = nullptr;
        return true;
    }
    if (word[2 + n] != '=') return false;
    value = word + 3 + n;
    return true;
}

}  // namespace

options parseoptions(const program& p, int argc, char** argv) {
    options o;
    bool literal = false;  // after "--"
    for (int i = 1; i < argc; ++i) {
        char* word = argv[i];
        if (literal || std::strncmp(word, "--", 2) != 0) {
            argv[++o.operands] = word;
            continue;
        }
        const char* value = nullptr;
        if (word[2] == '\0') {
            literal = true;
        } else if (named(word, "help", value) || named(word, "version", value)) {
            const bool help = word[2] == 'h';
            if (value != nullptr)
                return usage_error(p, "option '%s' doesn't allow an argument", help ? "--help" : "--version");
            return {.what = help ? options::action::help : options::action::version};
        } else if (named(word, "seed", value)) {
            if (value == nullptr) {
                if (i + 1 == argc) return usage_error(p, "option '%s' requires an argument", "--seed");
                value = argv[++i];
            }
            if (!seedvalue(value, o.seed))
                return usage_error(p, "invalid seed '%s' (a whole number from 0 to 4294967295)", value);
            o.seeded = true;
        } else {
            return usage_error(p, "unrecognized option '%s'", word);
        }
    }
    return o;
}

void printusage(const program& p) {
    const sizerule& rule = *p.size;
    const bool square = rule.dimensions == 1;
    std::printf("Usage: %s [OPTION]... [%s]\n", p.name, rule.operands);
    std::printf("Shows the identity\n\n    %s\n\n", p.demo->statement);
    std::printf("on random %s matrices of %s, screen by screen,\n"
                "every value an exact fraction.\n\n",
                square ? "N x N" : "ROWS x COLUMNS", p.entries.whole_numbers() ? "whole numbers" : "fractions");
    if (square)
        std::printf("  N             the order of the matrices, %d to %d\n", rule.low, rule.high);
    else
        std::printf("  ROWS COLUMNS  the numbers of rows and of columns, %d to %d each\n", rule.low, rule.high);
    std::printf("                (a value out of range is taken as the nearest limit); without\n"
                "                %s, or with a 0, every demonstration draws its own size\n"
                "  --seed=N      start the random generator from N (0 to 4294967295) instead\n"
                "                of the clock, to show the same demonstration again\n"
                "  --help        display this help and exit\n"
                "  --version     output version information and exit\n\n",
                square ? "it" : "them");
    std::printf("Keys: Return passes each pause. At \"Press 'X' Return to stop\", X and Return\n"
                "ends the program; Return alone starts the next demonstration.\n");
}

void printversion(const program& p) { std::printf("%s (ratmat) %s\n", p.name, RATMAT_VERSION); }

}  // namespace shell
