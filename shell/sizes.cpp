/*
 * Settles the rows and columns of one demonstration. choosesize first offers the arguments to
 * givensize, which reads them through argvalue and clamps them to the rule; when their count is
 * wrong or one reads as 0, the size is drawn through rndsigned instead. Such a draw moves the
 * shared generator on, so it shifts the values drawn after it.
 */
#include <shell/sizes.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <shell/random.hpp>

namespace shell {

int argvalue(const char* text) {
    const char* s = text;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // Past INT_MAX + 1 the value only matters as "beyond the limit".
    constexpr long long ceiling = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        magnitude = std::min(magnitude * 10 + (*s - '0'), ceiling);
    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

namespace {

int drawn(const sizerule& rule) {
    // With draw 5, plus 0 and low 2, the remainders 0 to 4 become 0, 1, -2, 3, -4 and so the
    // orders 2, 2, 2, 3, 4.
    return std::max(std::abs(rndsigned(rule.draw) + rule.plus), rule.low);
}

}  // namespace

bool givensize(const sizerule& rule, int argc, const char* const* argv, dimensions& size) {
    if (argc != rule.dimensions + 1) return false;
    int given[2] = {0, 0};
    for (int i = 0; i < rule.dimensions; ++i) {
        given[i] = argvalue(argv[i + 1]);
        if (given[i] == 0) return false;
    }
    const int rows = std::clamp(given[0], rule.low, rule.high);
    const int columns = rule.dimensions == 2 ? std::clamp(given[1], rule.low, rule.high) : rows;
    size = {rows, columns};
    return true;
}

dimensions choosesize(const sizerule& rule, int argc, const char* const* argv) {
    dimensions size{};
    if (givensize(rule, argc, argv, size)) return size;
    const int rows = drawn(rule);
    const int columns = rule.dimensions == 2 ? drawn(rule) : rows;
    return {rows, columns};
}

}  // namespace shell
