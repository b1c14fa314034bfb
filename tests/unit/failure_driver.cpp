// Runs one named library call that must take the failure path:
//   ratmat_failure_driver <case> [replaced]
// A call that returns is reported on standard error with status 3. With
// "replaced" the failure path ends in a stop of the driver's, which prints
// "[message|prompt]" and whether the default ending is back while it runs.

#include <ratmat/ratmat.hpp>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

using ratmat::fraction;
using ratmat::rmatrix;

// A matrix on its own storage, every entry 1/1.
template <int Rows, int Cols>
struct fixed {
    fixed() {
        for (int i = 0; i < Rows * Cols; ++i) {
            store[2 * i] = 1;
            store[2 * i + 1] = 1;
        }
    }
    fixed(const fixed& o) { std::memcpy(store, o.store, sizeof store); }
    fixed& operator=(const fixed&) = delete;
    fixed(std::initializer_list<fraction> entries) {
        int i = 0;
        for (const fraction& f : entries) {
            store[2 * i] = f.numerator;
            store[2 * i + 1] = f.denominator;
            ++i;
        }
    }
    rmatrix* get() { return &m; }
    double store[2 * Rows * Cols];
    rmatrix m{Rows, 2 * Cols, store};
};

// The ten matrices of an inverse of order N, the source and the copy from x.
template <int N>
void invert(const fixed<N, N>& x) {
    fixed<N, N> source = x, copy = x, result, transform, elementary, previous, scratch, saved;
    fixed<N, 2 * N> augmented, work;
    ratmat::invm(source.get(), copy.get(), result.get(), transform.get(), elementary.get(), previous.get(),
                 scratch.get(), saved.get(), augmented.get(), work.get());
}

constexpr double a = 100000007, b = 100000037, c = 100000039, d = 100000049;  // primes
constexpr double big = 4503599627370497;                                       // 2^52 + 1

bool run(const char* name) {
    const auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    if (is("copym")) {
        fixed<3, 3> s;
        fixed<2, 3> t;
        ratmat::copym(s.get(), t.get());
    } else if (is("mid")) {
        fixed<2, 3> m;
        ratmat::mid(m.get());
    } else if (is("addm-rows")) {
        fixed<2, 3> x, z;
        fixed<3, 2> y;
        ratmat::addm(x.get(), y.get(), z.get());
    } else if (is("addm-width")) {
        fixed<2, 3> x, z;
        fixed<2, 2> y;
        ratmat::addm(x.get(), y.get(), z.get());
    } else if (is("addm-result-rows")) {
        fixed<2, 3> x, y;
        fixed<3, 3> z;
        ratmat::addm(x.get(), y.get(), z.get());
    } else if (is("addm-result-width")) {
        fixed<2, 3> x, y;
        fixed<2, 2> z;
        ratmat::addm(x.get(), y.get(), z.get());
    } else if (is("subm")) {
        fixed<2, 3> x, z;
        fixed<3, 2> y;
        ratmat::subm(x.get(), y.get(), z.get());
    } else if (is("transpose-dest-rows")) {
        fixed<2, 3> s, t;  // both checks would fail
        ratmat::transpose(s.get(), t.get());
    } else if (is("transpose-source-rows")) {
        fixed<3, 3> s;
        fixed<3, 2> t;
        ratmat::transpose(s.get(), t.get());
    } else if (is("pivot-first-column")) {
        invert(fixed<2, 2>{{0, 1}, {1, 1}, {1, 1}, {0, 1}});
    } else if (is("pivot-singular")) {
        invert(fixed<2, 2>{{1, 1}, {2, 1}, {2, 1}, {4, 1}});
    } else if (is("pivot-row-exchange")) {
        invert(fixed<3, 3>{{1, 1}, {2, 1}, {3, 1}, {2, 1}, {4, 1}, {5, 1}, {3, 1}, {5, 1}, {6, 1}});
    } else if (is("pivot-negative-zero")) {
        ratmat::checkpivot({-0.0, 5});
    } else if (is("large-addf")) {
        ratmat::addf({1, big}, {1, big + 2});
    } else if (is("large-addm")) {
        fixed<1, 1> x{{1, big}}, y{{1, big + 2}}, z;
        ratmat::addm(x.get(), y.get(), z.get());
    } else if (is("large-limit")) {
        fixed<1, 1> x{{9007199254740991.0, 1}}, y{{2, 1}}, z;  // 2^53 + 1
        ratmat::addm(x.get(), y.get(), z.get());
    } else if (is("large-subm")) {
        fixed<1, 1> x{{1, big}}, y{{1, big + 2}}, z;
        ratmat::subm(x.get(), y.get(), z.get());
    } else if (is("large-smulm")) {
        fixed<1, 1> x{{a, b}}, z;
        ratmat::smulm(c, d, x.get(), z.get());
    } else if (is("large-mulm-term")) {
        fixed<1, 1> x{{a, 1}}, y{{b, 1}}, z;
        ratmat::mulm(x.get(), y.get(), z.get());
    } else if (is("large-mulm-sum")) {
        fixed<1, 2> x{{1, a}, {1, b}};
        fixed<2, 1> y;
        fixed<1, 1> z;
        ratmat::mulm(x.get(), y.get(), z.get());
    } else if (is("large-elementary")) {
        invert(fixed<2, 2>{{a, b}, {0, 1}, {c, d}, {1, 1}});
    } else if (is("detm-square")) {
        fixed<2, 3> s, w;
        ratmat::detm(s.get(), w.get());
    } else if (is("detm-work")) {
        fixed<3, 3> s;
        fixed<2, 3> w;
        ratmat::detm(s.get(), w.get());
    } else if (is("detm-apart")) {
        fixed<2, 2> s;
        ratmat::detm(s.get(), s.get());
    } else if (is("large-detm")) {
        // (a b - c d) / (b d): its primes are all beyond the table.
        fixed<2, 2> s{{a, b}, {c, 1}, {d, 1}, {1, b}}, w;
        ratmat::detm(s.get(), w.get());
    } else {
        std::fprintf(stderr, "unknown case %s\n", name);
        return false;
    }
    std::fprintf(stderr, "%s returned\n", name);
    return false;
}

void replaced(const char* message, const char* prompt) {
    const bool default_back = ratmat::setfailurestop(nullptr) == nullptr;
    std::printf("[%s|%s]%s", message, prompt, default_back ? "" : " (still replaced)");
}

}  // namespace

int main(int argc, char** argv) {
    const bool replace = argc == 3 && std::strcmp(argv[2], "replaced") == 0;
    if (argc != 2 && !replace) {
        std::fprintf(stderr, "usage: %s <case> [replaced]\n", argv[0]);
        return 2;
    }
    if (replace && ratmat::setfailurestop(replaced) != nullptr) {
        std::fprintf(stderr, "a stop was installed before the driver's\n");
        return 3;
    }
    run(argv[1]);
    return 3;
}
