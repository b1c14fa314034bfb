// Runs one named library call that must take the failure path:
//   ratmat_failure_driver <case> [replaced|thrown]
// A call that returns is reported on standard error with status 3. With
// "replaced" the failure path ends in a stop of the driver's, which prints
// "[message|prompt]" and whether the default ending is back while it runs,
// and returns. With "thrown" the stop throws the two texts instead; the
// driver catches them, prints "{message|prompt}", makes the same call once
// more with the default ending back (its output follows), and reaches the end
// of main only where the throw left every routine usable.

#include <ratmat/ratmat.hpp>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

using ratmat::fraction;
using ratmat::rmatrix;

// A matrix on its own storage, every entry 1/1.
template <int Rows, int Cols>
struct fixed {
    // Entry i takes two neighbouring doubles, numerator at store[2 * i] and denominator after it;
    // 1/1 keeps matrices used just for their shape valid.
    fixed() {
        for (int i = 0; i < Rows * Cols; ++i) {
            store[2 * i] = 1;
            store[2 * i + 1] = 1;
        }
    }
    // Copies the entries alone, so m keeps its default initialiser and points at this object's
    // store; a memberwise copy would leave it pointing into o.
    fixed(const fixed& o) { std::memcpy(store, o.store, sizeof store); }
    fixed& operator=(const fixed&) = delete;
    // The list is not checked against the shape: more than Rows * Cols entries would run past
    // store, fewer would leave the rest unset.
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
    // The width counts doubles, not fractions: a fixed<2, 3> is described as 2 rows of 6.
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

// The ten matrices of an inverse of order 2 on storage of their own, or the
// six of a pass: matrix k given one row too few (odd k) or one column too many
// (even k), and matrix i then put on matrix j's storage where i differs from j.
struct work_set {
    static constexpr int n = 2;
    double store[10][2 * n * 2 * n];
    rmatrix m[10];
    work_set(int reshaped, int on, int under) {
        for (int k = 0; k < 10; ++k) {
            for (double& x : store[k]) x = 1;
            m[k] = {n, k < 8 ? 2 * n : 4 * n, store[k]};
            m[k].data[2] = 0;  // [1 0; 1 1]
        }
        if (reshaped >= 0) {
            if (reshaped % 2 != 0)
                --m[reshaped].rows;
            else
                m[reshaped].width += 2;
        }
        if (on != under) m[on].data = m[under].data + 2;  // its first row on the other's
    }
    void invert(bool steps) {
        if (steps)
            ratmat::invmsteps(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9],
                              [](const ratmat::invstep&, void*) {}, nullptr);
        else
            ratmat::invm(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9]);
    }
    void pass(bool down) {
        (down ? ratmat::elimdown : ratmat::elimup)(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5]);
    }
};

// "name-A-B" for name: A and B, else -1.
bool numbered(const char* given, const char* name, int& a, int& b) {
    const std::size_t length = std::strlen(name);
    a = b = -1;
    if (std::strncmp(given, name, length) != 0 || given[length] != '-') return false;
    return std::sscanf(given + length + 1, "%d-%d", &a, &b) >= 1;
}

// Distinct primes leave nothing to cancel, and a product of two, such as a * b =
// 10000004400000259, is already above 2^53.
constexpr double a = 100000007, b = 100000037, c = 100000039, d = 100000049;  // primes
constexpr double big = 4503599627370497;                                       // 2^52 + 1

bool run(const char* name) {
    const auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    int i, j;
    if (numbered(name, "invm-shape", i, j) || numbered(name, "invmsteps-shape", i, j)) {
        work_set(i, 0, 0).invert(name[4] == 's');
    } else if (numbered(name, "invm-apart", i, j) || numbered(name, "invmsteps-apart", i, j)) {
        work_set(-1, i, j).invert(name[4] == 's');
    } else if (numbered(name, "elimdown-shape", i, j) || numbered(name, "elimup-shape", i, j)) {
        work_set(i, 0, 0).pass(name[4] == 'd');
    } else if (is("mulm-inner")) {
        fixed<2, 3> x;
        fixed<2, 2> y, z;
        ratmat::mulm(x.get(), y.get(), z.get());
    } else if (is("mulm-result-rows")) {
        fixed<3, 2> x;
        fixed<2, 2> y, z;
        ratmat::mulm(x.get(), y.get(), z.get());
    } else if (is("mulm-result-columns")) {
        fixed<2, 2> x, z;
        fixed<2, 3> y;
        ratmat::mulm(x.get(), y.get(), z.get());
    } else if (is("mulm-on-left") || is("mulm-on-right")) {
        fixed<2, 2> x, y;
        ratmat::mulm(x.get(), y.get(), is("mulm-on-left") ? x.get() : y.get());
    } else if (is("mulm-on-left-last-row") || is("mulm-on-right-last-row")) {
        // The result's first row on the last row of one operand.
        double shared[12];
        for (double& x : shared) x = 1;
        fixed<2, 2> other;
        rmatrix operand{2, 4, shared}, c{2, 4, shared + 4};
        if (is("mulm-on-left-last-row"))
            ratmat::mulm(&operand, other.get(), &c);
        else
            ratmat::mulm(other.get(), &operand, &c);
    } else if (is("copym-narrow")) {
        fixed<2, 3> s;
        fixed<2, 2> t;
        ratmat::copym(s.get(), t.get());
    } else if (is("smulm-rows") || is("smulm-columns")) {
        fixed<2, 2> x;
        fixed<1, 2> fewer_rows;
        fixed<2, 1> fewer_columns;
        ratmat::smulm(2, 3, x.get(), is("smulm-rows") ? fewer_rows.get() : fewer_columns.get());
    } else if (is("swaprows-below") || is("swaprows-beyond")) {
        fixed<2, 2> x;
        ratmat::swaprows(x.get(), is("swaprows-below") ? -1 : 0, is("swaprows-below") ? 0 : 2);
    } else if (is("augm-source") || is("augm-identity") || is("augm-rows") || is("augm-columns")) {
        fixed<2, 2> source, identity;
        fixed<2, 1> narrow;
        fixed<1, 1> small;
        fixed<2, 4> augmented;
        fixed<1, 4> short_augmented;
        fixed<2, 3> narrow_augmented;
        ratmat::augm(is("augm-source") ? narrow.get() : source.get(), is("augm-identity") ? small.get() : identity.get(),
                     is("augm-rows")      ? short_augmented.get()
                     : is("augm-columns") ? narrow_augmented.get()
                                          : augmented.get());
    } else if (is("rhalfm-augmented") || is("rhalfm-rows") || is("rhalfm-columns")) {
        fixed<2, 4> augmented;
        fixed<2, 3> narrow_augmented;
        fixed<2, 2> dest;
        fixed<1, 2> short_dest;
        fixed<2, 1> narrow_dest;
        ratmat::rhalfm(is("rhalfm-augmented") ? narrow_augmented.get() : augmented.get(),
                       is("rhalfm-rows")      ? short_dest.get()
                       : is("rhalfm-columns") ? narrow_dest.get()
                                              : dest.get());
    } else if (is("copym")) {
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
    // Setting a stop hands back the one in place before, so null here means the default had been
    // restored before this call.
    const bool default_back = ratmat::setfailurestop(nullptr) == nullptr;
    std::printf("[%s|%s]%s", message, prompt, default_back ? "" : " (still replaced)");
}

struct stopped {
    std::string message, prompt;
};

[[noreturn]] void thrown(const char* message, const char* prompt) { throw stopped{message, prompt}; }

}  // namespace

int main(int argc, char** argv) {
    const bool replace = argc == 3 && std::strcmp(argv[2], "replaced") == 0;
    const bool throwing = argc == 3 && std::strcmp(argv[2], "thrown") == 0;
    if (argc != 2 && !replace && !throwing) {
        std::fprintf(stderr, "usage: %s <case> [replaced|thrown]\n", argv[0]);
        return 2;
    }
    if ((replace || throwing) && ratmat::setfailurestop(replace ? replaced : thrown) != nullptr) {
        std::fprintf(stderr, "a stop was installed before the driver's\n");
        return 3;
    }
    if (throwing) {
        try {
            run(argv[1]);
        } catch (const stopped& s) {
            std::printf("{%s|%s}", s.message.c_str(), s.prompt.c_str());
        }
        if (ratmat::setfailurestop(nullptr) != nullptr) {
            std::fprintf(stderr, "the thrown stop is still in place\n");
            return 3;
        }
    }
    run(argv[1]);
    return 3;
}
