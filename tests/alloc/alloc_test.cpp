// No heap allocation in the library: every allocation function of the process
// (the C ones and the global operator new family) is replaced by a counting
// wrapper over glibc's own, and the count must stay 0 while a library routine
// runs. Standard output and input get buffers of their own before anything is
// counted, so stdio's first-use buffers do not show up here.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include <ratmat/ratmat.hpp>

#include "runner.hpp"

extern "C" {
// glibc's own entry points. The replacements below must call these and not malloc or free, which
// would lead back into the replacements themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Off except around the code under test, since the test framework and the vectors use the heap
// freely. Both variables are set before any code runs, so even an allocation ahead of main finds
// them valid. They are not atomic: counted code has to run on one thread.
bool counting = false;
long allocations = 0;

// Runs inside every allocation function, so it must not allocate.
void note() {
    if (counting) ++allocations;
}

// operator new must return a non-null pointer even for size 0, so one byte is asked for then.
// Going to __libc_malloc directly also makes each new count once, not a second time through
// malloc.
void* allocate(std::size_t size) {
    note();
    void* block = __libc_malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    note();
    void* block = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    note();
    return __libc_calloc(count, size);
}
// Counted on each call, even one that shrinks the block: the library is to make no heap request of
// this kind at all.
void* realloc(void* block, std::size_t size) {
    note();
    return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
// Reports failure by its return value and leaves *out alone then, as callers of the POSIX function
// expect.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    note();
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}
// Not counted, since only requests for memory matter. Blocks from __libc_memalign are released the
// same way as plain ones.
void free(void* block) { __libc_free(block); }
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms cannot share allocate, which throws: here a null result goes back to the
// caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
// Every form of delete has to be replaced along with new, so that each block goes back to the heap
// it came from. Size and alignment are not needed for that.
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, std::size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, std::size_t) noexcept { __libc_free(block); }
void operator delete(void* block, std::align_val_t) noexcept { __libc_free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { __libc_free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { __libc_free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { __libc_free(block); }

namespace {

using ratmat::fraction;
using ratmat::rmatrix;

// Counts the allocations made while it lives.
class counted {
public:
    // Starts again from 0, so two of these must not overlap. Make one only after the matrices and
    // vectors of the test, whose storage would otherwise be counted.
    counted() {
        allocations = 0;
        counting = true;
    }
    ~counted() { counting = false; }
    counted(const counted&) = delete;
    counted& operator=(const counted&) = delete;
    long count() const { return allocations; }
};

// A matrix over storage the test owns (the storage is made before counting).
struct matrix {
    // An entry takes two doubles, numerator then denominator, so width is twice the columns. The
    // odd places are set to 1, which makes the matrix start as 0/1 throughout.
    matrix(int rows, int columns) : store(static_cast<std::size_t>(2 * rows * columns), 0.0) {
        m = {rows, 2 * columns, store.data()};
        for (std::size_t i = 1; i < store.size(); i += 2) store[i] = 1;
    }
    // In a 2 x 3 matrix width is 6, so entry (1, 2) has its numerator at 1 * 6 + 4 = 10 and its
    // denominator at 11.
    void set(int r, int c, double n, double d) {
        m.data[r * m.width + 2 * c] = n;
        m.data[r * m.width + 2 * c + 1] = d;
    }
    // m.data points into this vector. Moving a matrix keeps the buffer and so the pointer, which
    // lets a vector of matrices grow; a copy's m would still point at the source's store.
    std::vector<double> store;
    rmatrix m;
};

// Fills m with n_of(i, c) / d_of(i, c).
template <class N, class D>
void fill(matrix& x, N n_of, D d_of) {
    for (int i = 0; i < x.m.rows; ++i)
        for (int c = 0; c < x.m.width / 2; ++c) x.set(i, c, n_of(i, c), d_of(i, c));
}

// Pairs for the normal form and the sum: small members, members that walk the
// whole table, common factors beyond it, a member past 2^53, a fraction, zeros.
const fraction pairs[] = {
    {12, 18},          {-1024, 4096},       {7, -7},           {0, -5},
    {5, 0},            {0, 0},              {7.5, 15},         {2.5, 2.5},
    {10007.0 * 3, 10009.0 * 5},             {2.0 * 10007 * 10009, 3.0 * 10007 * 10009},
    {0x1p60, 0x1p58},  {9007199254740993.0 * 3, 12}, {1e300, 3e300}, {-6, 4},
};

// Sums whose result stays within 2^53 (a larger one ends the process).
bool summable(const fraction& p) { return std::fabs(p.numerator) < 1e9 && std::fabs(p.denominator) < 1e9; }

// Results are written here so that the compiler cannot drop the calls as unused.
volatile double sink;

TEST(NoAllocation, FractionRoutines) {
    counted c;
    for (const fraction& p : pairs) {
        // Every pair is reduced, but only those that pass summable are added, because a sum out of
        // range would end the test process.
        sink = ratmat::reducef(p.numerator, p.denominator).numerator;
        for (const fraction& q : pairs)
            if (summable(p) && summable(q)) sink = ratmat::addf(p, q).denominator;
    }
    // The count is read before the macro builds any failure text, so allocations made for that
    // text cannot change the number compared.
    EXPECT_EQ(c.count(), 0);
}

TEST(NoAllocation, ElementwiseCopyAndTranspose) {
    matrix a(5, 5), b(5, 5), r(5, 5), t(5, 5);
    // Numerators from -5 to 5 over denominators from 1 to 4, so that signs, zeros and unlike
    // denominators all occur.
    fill(a, [](int i, int c) { return (i * 7 + c * 3) % 11 - 5.0; }, [](int i, int c) { return 1.0 + (i + c) % 4; });
    // Alternates multiples of 10007 with multiples of one half, so that large and non-whole
    // numerators meet in one matrix.
    fill(b, [](int i, int c) { return (i + c) % 2 ? 10007.0 * (c + 1) : 0.5 * i; },
         [](int i, int c) { return 10009.0 + i * c; });
    counted c;
    ratmat::addm(&a.m, &b.m, &r.m);
    ratmat::subm(&a.m, &b.m, &r.m);
    // The same matrix is both operands and the result, which covers work done in place.
    ratmat::subm(&a.m, &a.m, &a.m);
    ratmat::smulm(-3, 4, &b.m, &r.m);
    ratmat::copym(&r.m, &t.m);
    ratmat::transpose(&r.m, &t.m);
    ratmat::swaprows(&t.m, 0, 4);
    ratmat::mid(&a.m);
    ratmat::zerom(&b.m);
    EXPECT_EQ(c.count(), 0);
}

TEST(NoAllocation, Products) {
    struct shape {
        int rows, inner, columns;
        // Chooses b's numerators: whole numbers from -3 to 3 where set, otherwise quarters such as
        // 0.25 * 3 = 0.75.
        bool small;
    };
    for (const shape s : {shape{2, 2, 2, true}, shape{5, 5, 5, true}, shape{4, 4, 8, true}, shape{3, 5, 2, false},
                          shape{9, 20, 20, true}}) {
        matrix a(s.rows, s.inner), b(s.inner, s.columns), r(s.rows, s.columns);
        fill(a, [](int i, int c) { return (i * 5 + c) % 9 - 4.0; }, [](int i, int c) { return 1.0 + (i * c) % 5; });
        fill(b, [&](int i, int c) { return s.small ? (i + 2 * c) % 7 - 3.0 : 0.25 * (i + c); },
             [](int i, int c) { return 2.0 + (i + c) % 3; });
        // Lives for one shape only, so each product is counted from 0 and the matrices of the next
        // are made with counting off.
        counted c;
        ratmat::mulm(&a.m, &b.m, &r.m);
        EXPECT_EQ(c.count(), 0) << s.rows << "x" << s.inner << " by " << s.inner << "x" << s.columns;
    }
}

// The ten matrices of invm for order n.
struct inverse_set {
    explicit inverse_set(int n) {
        for (int i = 0; i < 8; ++i) squares.emplace_back(n, n);
        for (int i = 0; i < 2; ++i) wide.emplace_back(n, 2 * n);
    }
    // Before this, a test fills squares[0] and copies it to squares[1]. The other matrices start
    // as zeros.
    void run() {
        auto& s = squares;
        ratmat::invm(&s[0].m, &s[1].m, &s[2].m, &s[3].m, &s[4].m, &s[5].m, &s[6].m, &s[7].m, &wide[0].m,
                     &wide[1].m);
    }
    std::vector<matrix> squares;
    std::vector<matrix> wide;
};

// Strictly diagonally dominant for denominators up to 4, so every pivot is nonzero.
double dominant(int i, int c, int n) { return i == c ? 4.0 * (3 * n + 1) + i : (i * 3 + c * 5) % 7 - 3.0; }

TEST(NoAllocation, Inverse) {
    struct sample {
        int n;
        const char* what;
        // Plain function pointers: a lambda in the table can capture nothing, so the order is
        // passed as the third argument.
        double (*numerator)(int, int, int);
        double (*denominator)(int, int);
    };
    const sample samples[] = {
        {1, "1x1", dominant, [](int, int) { return 1.0; }},
        {2, "whole numbers", dominant, [](int, int) { return 1.0; }},
        {3, "whole numbers", dominant, [](int, int) { return 1.0; }},
        {4, "whole numbers", dominant, [](int, int) { return 1.0; }},
        {5, "whole numbers", dominant, [](int, int) { return 1.0; }},
        {3, "fractions", dominant, [](int i, int c) { return 1.0 + (i + 2 * c) % 4; }},
        {4, "fractions", dominant, [](int i, int c) { return 1.0 + (i + 2 * c) % 4; }},
        {2, "halves", [](int i, int c, int) { return i == c ? 2.5 : 0.5; }, [](int, int) { return 1.0; }},
        {9, "unit upper triangular",  // beyond the order whose sweeps are kept
         [](int i, int c, int) { return i == c ? 1.0 : c > i ? (i + c) % 3 - 1.0 : 0.0; },
         [](int, int) { return 1.0; }},
    };
    for (const sample& s : samples) {
        inverse_set w(s.n);
        // For dominant with n = 4 the diagonal is at least 52, still 13 over a denominator of 4,
        // while the three other entries of a row add up to at most 9 in magnitude.
        fill(w.squares[0], [&](int i, int c) { return s.numerator(i, c, s.n); }, s.denominator);
        std::copy(w.squares[0].store.begin(), w.squares[0].store.end(), w.squares[1].store.begin());
        counted c;
        w.run();
        EXPECT_EQ(c.count(), 0) << "order " << s.n << ", " << s.what;
    }
}

TEST(NoAllocation, InverseSteps) {
    const int n = 4;
    std::vector<matrix> m;
    for (int i = 0; i < 6; ++i) m.emplace_back(n, n);
    matrix aug(n, 2 * n), half(n, n), upper(n, n);
    fill(m[5], [](int i, int c) { return dominant(i, c, 4); }, [](int i, int) { return 1.0 + i; });
    // Unit upper triangular, with unreduced fractions above the diagonal: entry (0, 2) is -2/2. It
    // is input for elimup that does not depend on what elimdown leaves behind.
    fill(upper, [](int i, int c) { return i == c ? 1.0 : c > i ? i - c + 0.0 : 0.0; },
         [](int i, int c) { return c > i ? 2.0 : 1.0; });
    counted c;
    ratmat::augm(&m[5].m, &m[0].m, &aug.m);
    ratmat::rhalfm(&aug.m, &half.m);
    // A nonzero pivot, for which the call returns; FailurePaths covers the zero pivot, which ends
    // the process.
    ratmat::checkpivot({2, 3});
    ratmat::elimdown(&m[0].m, &m[1].m, &m[2].m, &m[3].m, &m[4].m, &m[5].m);
    ratmat::elimup(&m[0].m, &m[1].m, &m[2].m, &m[3].m, &m[4].m, &upper.m);
    EXPECT_EQ(c.count(), 0);
}

TEST(NoAllocation, WatchedInverseAndDeterminant) {
    for (int n = 1; n <= 4; ++n) {
        inverse_set w(n);
        fill(w.squares[0], [&](int i, int c) { return dominant(i, c, n); }, [](int i, int c) { return 1.0 + (i + 2 * c) % 4; });
        std::copy(w.squares[0].store.begin(), w.squares[0].store.end(), w.squares[1].store.begin());
        matrix work(n, n);
        long steps = 0;
        counted c;
        auto& s = w.squares;
        // The callback captures nothing and gets the address of steps as its last argument, so
        // watching needs no heap either.
        ratmat::invmsteps(&s[0].m, &s[1].m, &s[2].m, &s[3].m, &s[4].m, &s[5].m, &s[6].m, &s[7].m, &w.wide[0].m,
                          &w.wide[1].m, [](const ratmat::invstep&, void* count) { ++*static_cast<long*>(count); },
                          &steps);
        ratmat::detm(&s[1].m, &work.m);
        EXPECT_EQ(c.count(), 0) << "order " << n;
        // Also shows that the callback really ran: 6 + 2 + 0 = 8 steps for order 1, and 6 + 8 + 3
        // = 17 for order 4.
        EXPECT_EQ(steps, 6 + 2 * n + (n - 1)) << "order " << n;
    }
}

// Runs body with standard output sent to /dev/null.
template <class Body>
void quietly(Body body) {
    // Text already buffered belongs to the real output and must leave before descriptor 1 is
    // switched.
    std::fflush(stdout);
    const int saved = dup(1);
    // fopen may allocate, so counting has to begin inside body and not around this function.
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    dup2(fileno(sink), 1);
    body();
    // Again before switching back, or what body left in the buffer would appear on the real
    // output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::fclose(sink);
}

TEST(NoAllocation, Display) {
    matrix a(5, 5);
    fill(a, [](int i, int c) { return (i - c) * 123457.0; }, [](int i, int c) { return 1.0 + i * c; });
    // A negative zero, whose sign the display has to deal with.
    a.set(0, 0, -0.0, 1);
    // Stays -1 if quietly returns before running its body, so the final check fails then instead
    // of passing on a count never taken.
    long count = -1;
    quietly([&] {
        counted c;
        ratmat::printm<ratmat::style::integer>(&a.m);
        ratmat::printm<ratmat::style::fraction>(&a.m);
        ratmat::clearscreen();
        count = c.count();
    });
    EXPECT_EQ(count, 0);
}

// The failure paths end the process: each runs in a child of the runner,
// which reports the count it saw from an exit handler on standard error.
void report() {
    // Uses a stack buffer and write, not a stream. A short or failed write exits with 3, which the
    // check for status 1 then shows.
    char line[64];
    const int n = std::snprintf(line, sizeof line, "allocations: %ld\n", allocations);
    if (n <= 0 || write(2, line, static_cast<std::size_t>(n)) != n) _exit(3);
}

// Passes only if body ends the process through exit with status 1, so that the handler runs, and
// if standard error holds exactly the report line.
template <class Body>
void expect_failure_without_allocation(const char* what, Body body) {
    runner::launch how;
    how.body = [&] {
        // Registered before counting starts, because atexit may itself allocate.
        std::atexit(report);
        allocations = 0;
        counting = true;
        body();
        // _exit skips the exit handlers, so no report is written and both checks fail.
        _exit(4);  // the failure path did not end the process
    };
    const runner::result r = runner::run(how);
    EXPECT_EQ(r.status, 1) << what << ": " << r.describe();
    EXPECT_EQ(r.err, "allocations: 0\n") << what;
}

TEST(NoAllocation, FailurePaths) {
    matrix a(2, 3), b(3, 2), r(2, 3), zero(2, 2);
    fill(a, [](int i, int c) { return i + c + 1.0; }, [](int, int) { return 1.0; });
    fill(b, [](int i, int c) { return i + c + 1.0; }, [](int, int) { return 1.0; });
    matrix big(1, 1), big_result(1, 1);
    // Neither 2^52 + 1 nor the factor 2^52 + 3 used below is divisible by 3, so nothing cancels
    // and the product, about 2^104, stays far beyond 2^53.
    big.set(0, 0, 0x1p52 + 1, 3);
    expect_failure_without_allocation("addm sizes", [&] { ratmat::addm(&a.m, &b.m, &r.m); });
    // The transpose of a 2 x 3 matrix is 3 x 2, so r has the wrong shape.
    expect_failure_without_allocation("transpose sizes", [&] { ratmat::transpose(&a.m, &r.m); });
    expect_failure_without_allocation("zero pivot", [&] { ratmat::checkpivot({0, 1}); });
    expect_failure_without_allocation("value too large", [&] { ratmat::smulm(0x1p52 + 3, 1, &big.m, &big_result.m); });
    inverse_set singular(2);
    // Gives the rows 1 2 and 2 4: eliminating the first column leaves 4 - 2 * 2 = 0 as the second
    // pivot.
    fill(singular.squares[0], [](int i, int c) { return (i + 1.0) * (c + 1.0); }, [](int, int) { return 1.0; });
    std::copy(singular.squares[0].store.begin(), singular.squares[0].store.end(),
              singular.squares[1].store.begin());
    expect_failure_without_allocation("singular inverse", [&] { singular.run(); });
}

}  // namespace

int main(int argc, char** argv) {
    // Buffers of their own for standard output and input, before any use, so
    // that the library's output never makes stdio allocate one.
    static char out_buffer[1 << 14], in_buffer[256];
    // The buffers are static because stdio goes on using them until the process exits, after main
    // has returned.
    std::setvbuf(stdout, out_buffer, _IOLBF, sizeof out_buffer);
    std::setvbuf(stdin, in_buffer, _IOFBF, sizeof in_buffer);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
