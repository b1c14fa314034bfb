#include <shell/random.hpp>

#include <cstdlib>

#include <shell/generator.hpp>

namespace shell {

namespace {

// The one generator of the process; unseeded it runs as from seed 1.
generator source;

}  // namespace

void seedrandom(std::uint32_t seed) { source.reseed(seed); }

int rndsigned(int n) {
    const int r = source.next() % n;
    if (r == 0) return 0;
    // -(-1)^r r: odd remainders keep their sign, even ones lose it.
    return r % 2 == 1 ? r : -r;
}

namespace {

// |rndsigned(d) + 1|, or 1 without a draw when d is 0.
int denominator(int d) { return d == 0 ? 1 : std::abs(rndsigned(d) + 1); }

}  // namespace

void fillm(const fill& rule, int n, ratmat::rmatrix* m) {
    const int numerator_bound = rule.numerator.at(n);
    const int denominator_bound = rule.denominator.at(n);
    const int columns = m->width / 2;
    for (int i = 0; i < m->rows; ++i) {
        for (int c = 0; c < columns; ++c) {
            int num = rndsigned(numerator_bound);
            int den = denominator(denominator_bound);
            if (num == 0) {
                switch (rule.zero) {
                case zero_rule::none:
                    break;
                case zero_rule::diagonal:
                    if (c == i) {
                        num = 1;
                        den = 1;
                    }
                    break;
                case zero_rule::one_over_one:
                    num = 1;
                    den = 1;
                    break;
                case zero_rule::zero_over_one:
                    den = 1;
                    break;
                }
            }
            ratmat::setfraction(m, i, c, {static_cast<double>(num), static_cast<double>(den)});
        }
    }
}

ratmat::fraction drawk(const scalar& rule) {
    const int num = rndsigned(rule.numerator) + 1;
    const int den = denominator(rule.denominator);
    return {static_cast<double>(num), static_cast<double>(den)};
}

}  // namespace shell
