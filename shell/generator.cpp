#include <shell/generator.hpp>

namespace shell {

void generator::reseed(std::uint32_t seed) {
    if (seed == 0) seed = 1;
    // The seed is taken as a signed 32-bit word (from 2^31 on, negative); each
    // next word is 16807 times the last modulo 2^31 - 1, by Schrage's method,
    // which never leaves 32 bits: 2^31 - 1 = 16807 * 127773 + 2836.
    std::int32_t word = static_cast<std::int32_t>(seed);
    state_[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < degree; ++i) {
        const std::int32_t hi = word / 127773;
        const std::int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        state_[i] = static_cast<std::uint32_t>(word);
    }
    front_ = separation;
    rear_ = 0;
    // The first ten rounds of the state are not used.
    for (int i = 0; i < 10 * degree; ++i) next();
}

int generator::next() {
    state_[front_] += state_[rear_];
    const std::uint32_t value = state_[front_] >> 1;
    front_ = front_ + 1 == degree ? 0 : front_ + 1;
    rear_ = rear_ + 1 == degree ? 0 : rear_ + 1;
    return static_cast<int>(value);
}

}  // namespace shell
