// ratmat_bench: the library's routines timed beside FLINT and GMP on the same
// operands, in paired rounds, under Google Benchmark.
//
// Every case draws at least 512 distinct operands by the programs' own fill
// rules, checks every contender's result on every operand by value against the
// reference (FLINT where it is there, else GMP) and only then times. Each case
// is one benchmark ("invm/whole/4"), and each of its iterations one round: every
// contender runs once over the whole operand set, in an order shuffled afresh
// for each round, the contenders taking turns to go first. The counters give
// each contender's median time per call and ratmat's time over its own as the
// median of the per-round ratios, with their quartiles. A busy machine slows a
// whole round alike, so the ratios hold where the times do not.
//
//   ratmat_bench [--quick] [--markdown] [--commit=ID] [--benchmark_filter=REGEX] ...
//
// --quick (or RATMAT_BENCH_QUICK=1) takes fewer rounds on the same operands;
// --markdown prints the closing tables as Markdown; --benchmark_filter runs
// the cases whose name matches ("invm", "mulm/.*/4/", "reducef"), and the
// other options of Google Benchmark work as usual (--help lists them).

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <ratmat/ratmat.hpp>
#include <shell/random.hpp>

#ifdef RATMAT_BENCH_FLINT
#include <flint/flint.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#endif

namespace {

// ---- allocations of GMP and FLINT -------------------------------------------

// Every block GMP and FLINT take goes through these, so a timed pass can tell
// how often a contender allocated.
std::size_t allocations = 0;

void* counted_malloc(std::size_t size) {
    ++allocations;
    return std::malloc(size);
}
void* counted_gmp_realloc(void* block, std::size_t, std::size_t size) {
    ++allocations;
    return std::realloc(block, size);
}
void counted_gmp_free(void* block, std::size_t) { std::free(block); }

#ifdef RATMAT_BENCH_FLINT
void* counted_calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return std::calloc(count, size);
}
void* counted_realloc(void* block, std::size_t size) {
    ++allocations;
    return std::realloc(block, size);
}
void counted_free(void* block) { std::free(block); }
#endif

void count_allocations() {
    mp_set_memory_functions(counted_malloc, counted_gmp_realloc, counted_gmp_free);
#ifdef RATMAT_BENCH_FLINT
    __flint_set_memory_functions(counted_malloc, counted_calloc, counted_realloc, counted_free);
#endif
}

// ---- the library of an earlier commit ------------------------------------------

using invm_routine = void (*)(ratmat::rmatrix*, const ratmat::rmatrix*, ratmat::rmatrix*, ratmat::rmatrix*,
                              ratmat::rmatrix*, ratmat::rmatrix*, ratmat::rmatrix*, ratmat::rmatrix*,
                              ratmat::rmatrix*, ratmat::rmatrix*);
using mulm_routine = void (*)(const ratmat::rmatrix*, const ratmat::rmatrix*, ratmat::rmatrix*);

// The routines of a library: this tree's, or the earlier commit's, loaded
// from the module built of its sources (bench/CMakeLists.txt). Both are
// called through these pointers alike.
struct library {
    std::string name;
    invm_routine invm;
    mulm_routine mulm;
};

const library this_tree{"ratmat", ratmat::invm, ratmat::mulm};

// The earlier commit's library, or nullptr where the build has none.
const library* baseline() {
#ifdef RATMAT_BENCH_BASELINE
    static const library loaded = [] {
        void* module = dlopen(RATMAT_BENCH_BASELINE_PATH, RTLD_NOW | RTLD_LOCAL);
        void* invm = module != nullptr ? dlsym(module, "ratmat_baseline_invm") : nullptr;
        void* mulm = module != nullptr ? dlsym(module, "ratmat_baseline_mulm") : nullptr;
        if (invm == nullptr || mulm == nullptr) {
            std::fprintf(stderr, "ratmat_bench: cannot load %s: %s\n", RATMAT_BENCH_BASELINE_PATH, dlerror());
            std::exit(2);
        }
        return library{RATMAT_BENCH_BASELINE, reinterpret_cast<invm_routine>(invm),
                       reinterpret_cast<mulm_routine>(mulm)};
    }();
    return &loaded;
#else
    return nullptr;
#endif
}

// ---- options ----------------------------------------------------------------

struct options {
    bool quick = false;
    bool markdown = false;
    std::string commit = "unknown";
};

// ---- operands ---------------------------------------------------------------

// An n x n matrix as numerator/denominator pairs, row-major, as ratmat stores it.
using entries = std::vector<double>;

ratmat::rmatrix view(const double* m, int n) { return {n, 2 * n, const_cast<double*>(m)}; }
ratmat::rmatrix view(const entries& m, int n) { return view(m.data(), n); }

// Matrices for ratmat, one after another in one block, each on cache lines of
// its own, as a demonstration keeps its matrices in one activation: where they
// lie then depends on nothing allocated before, and neither do the times.
class matrix_block {
public:
    matrix_block(std::size_t count, std::size_t doubles_each)
        : stride_((doubles_each + 7) / 8 * 8),
          data_(static_cast<double*>(std::aligned_alloc(64, count * stride_ * sizeof(double)))) {
        if (data_ == nullptr) {
            std::fprintf(stderr, "ratmat_bench: out of memory\n");
            std::exit(2);
        }
        std::fill(data_, data_ + count * stride_, 0.0);
    }
    ~matrix_block() { std::free(data_); }
    matrix_block(const matrix_block&) = delete;
    matrix_block& operator=(const matrix_block&) = delete;
    double* operator[](std::size_t k) { return data_ + k * stride_; }
    const double* operator[](std::size_t k) const { return data_ + k * stride_; }

private:
    std::size_t stride_;
    double* data_;
};

// The operands in a block of their own.
std::unique_ptr<matrix_block> packed(const std::vector<entries>& ms) {
    auto block = std::make_unique<matrix_block>(ms.size(), ms.empty() ? 0 : ms[0].size());
    for (std::size_t k = 0; k < ms.size(); ++k) std::copy(ms[k].begin(), ms[k].end(), (*block)[k]);
    return block;
}

enum class routine { invm, mulm };
const char* name_of(routine r) { return r == routine::invm ? "invm" : "mulm"; }

// A kind of matrix case: the routine and the fill rule of the program whose
// matrices it takes.
struct matrix_kind {
    routine what;
    const char* fill_name;  // "whole" or "fraction"
    const char* program;
    shell::fill rule;
};

// The fill rules of the programs whose matrices are taken.
const shell::fill flprcpz_fill{shell::orders(100, 10, 6), shell::whole, shell::zero_rule::diagonal};
const shell::fill flprcpq_fill{shell::orders(100, 10, 6), shell::orders(98, 8, 4), shell::zero_rule::one_over_one};
const shell::fill flppz_fill{shell::fixed(10), shell::whole, shell::zero_rule::none};
const shell::fill flppq_fill{shell::fixed(10), shell::fixed(10), shell::zero_rule::one_over_one};

const matrix_kind matrix_kinds[] = {
    {routine::invm, "whole", "flprcpz", flprcpz_fill},
    {routine::invm, "fraction", "flprcpq", flprcpq_fill},
    {routine::mulm, "whole", "flppz", flppz_fill},
    {routine::mulm, "fraction", "flppq", flppq_fill},
};

const int orders[] = {2, 3, 4, 5, 6, 7, 8, 12};

// The fill rules know the orders up to 5, and order 5 has the bounds of order
// 4; larger orders draw with those.
constexpr int largest_rule_order = 5;

constexpr std::size_t matrix_operands = 512;

entries draw(const shell::fill& rule, int n) {
    entries m(static_cast<std::size_t>(2 * n * n));
    ratmat::rmatrix v = view(m, n);
    shell::fillm(rule, std::min(n, largest_rule_order), &v);
    return m;
}

// The value of a stored entry; false when a member is not a whole number or
// the denominator is 0.
bool value_of(double num, double den, mpq_class& q) {
    auto whole = [](double x) { return std::isfinite(x) && std::trunc(x) == x; };
    if (!whole(num) || !whole(den) || den == 0) return false;
    mpz_set_d(q.get_num_mpz_t(), num);  // exact for whole doubles
    mpz_set_d(q.get_den_mpz_t(), den);
    q.canonicalize();
    return true;
}

std::vector<mpq_class> values_of(const double* m, std::size_t count) {
    std::vector<mpq_class> out(count);
    for (std::size_t e = 0; e < count; ++e)
        if (!value_of(m[2 * e], m[2 * e + 1], out[e])) {
            std::fprintf(stderr, "ratmat_bench: drawn entry %g/%g is not a fraction\n", m[2 * e], m[2 * e + 1]);
            std::exit(2);
        }
    return out;
}

// ---- contenders ---------------------------------------------------------------

// One contender of a case: a pass over all operands in a given order, and the
// result it gives for one operand, as values (false where an entry is no value).
struct contender {
    std::string name;
    std::function<void(const std::vector<std::uint32_t>&)> pass;
    std::function<bool(std::size_t, std::vector<mpq_class>&)> result;
    bool allocations_counted = false;  // GMP or FLINT: its blocks are counted
};

bool results_of(const double* m, std::size_t count, std::vector<mpq_class>& out) {
    out.resize(count);
    for (std::size_t e = 0; e < count; ++e)
        if (!value_of(m[2 * e], m[2 * e + 1], out[e])) return false;
    return true;
}

// A contender from one call per operand, run(k), and the reading of the
// result that call left, read(k, values).
template <typename Run, typename Read>
contender per_operand(std::string name, Run run, Read read, bool allocations_counted = true) {
    return {std::move(name),
            [run](const std::vector<std::uint32_t>& order) {
                for (std::uint32_t k : order) run(k);
            },
            [run, read](std::size_t k, std::vector<mpq_class>& values) {
                run(k);
                return read(k, values);
            },
            allocations_counted};
}

// The ten matrices of one inverse by invm.
class ratmat_inverse {
public:
    // source, result, transform, elementary, previous, scratch, saved, then
    // the two wide ones, augmented and work, each in two halves of n x n.
    ratmat_inverse(int n, invm_routine invm)
        : n_(n), invm_(invm), block_(7 + 2 * 2, static_cast<std::size_t>(2 * n * n)) {
        for (std::size_t i = 0; i < squares_.size(); ++i) squares_[i] = view(block_[i], n);
        for (std::size_t i = 0; i < wides_.size(); ++i) wides_[i] = {n, 4 * n, block_[7 + 2 * i]};
    }
    // The source is loaded from m, which serves as the copy.
    void invert(const double* m) {
        std::copy(m, m + 2 * n_ * n_, block_[0]);
        const ratmat::rmatrix copy = view(m, n_);
        auto& s = squares_;
        invm_(&s[0], &copy, &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &wides_[0], &wides_[1]);
    }
    const double* result() const { return block_[1]; }

private:
    int n_;
    invm_routine invm_;
    matrix_block block_;
    std::array<ratmat::rmatrix, 7> squares_{};
    std::array<ratmat::rmatrix, 2> wides_{};
};

// Gauss-Jordan elimination on [A | I] without row exchanges, as a careful GMP
// user writes it: mpq_class entries kept from one inverse to the next, one
// temporary for the products, columns already cleared left alone.
class gmp_inverse {
public:
    explicit gmp_inverse(int n) : n_(n), w_(static_cast<std::size_t>(2 * n * n)) {}

    // False at a zero pivot.
    bool invert(const std::vector<mpq_class>& a) {
        const std::size_t n = static_cast<std::size_t>(n_), w = 2 * n;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) {
                w_[i * w + j] = a[i * n + j];
                w_[i * w + n + j] = i == j ? 1 : 0;
            }
        for (std::size_t j = 0; j < n; ++j) {
            mpq_class* pivot_row = &w_[j * w];
            if (sgn(pivot_row[j]) == 0) return false;
            mpq_inv(inverse_.get_mpq_t(), pivot_row[j].get_mpq_t());
            for (std::size_t c = j + 1; c < w; ++c) pivot_row[c] *= inverse_;
            pivot_row[j] = 1;
            for (std::size_t k = 0; k < n; ++k) {
                mpq_class* row = &w_[k * w];
                if (k == j || sgn(row[j]) == 0) continue;
                for (std::size_t c = j + 1; c < w; ++c) {
                    t_ = row[j] * pivot_row[c];
                    row[c] -= t_;
                }
                row[j] = 0;
            }
        }
        return true;
    }
    const mpq_class& inverse(int i, int j) const {
        return w_[static_cast<std::size_t>(i * 2 * n_ + n_ + j)];
    }

private:
    int n_;
    std::vector<mpq_class> w_;
    mpq_class inverse_, t_;
};

// c = a b in mpq_class with one temporary per product.
void gmp_product(const std::vector<mpq_class>& a, const std::vector<mpq_class>& b, std::vector<mpq_class>& c,
                 mpq_class& t, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            mpq_class& s = c[i * n + j];
            s = 0;
            for (std::size_t m = 0; m < n; ++m) {
                t = a[i * n + m] * b[m * n + j];
                s += t;
            }
        }
}

#ifdef RATMAT_BENCH_FLINT

// FLINT matrices that clear themselves.
class flint_matrix {
public:
    flint_matrix(int n) { fmpq_mat_init(m_, n, n); }
    ~flint_matrix() { fmpq_mat_clear(m_); }
    flint_matrix(const flint_matrix&) = delete;
    flint_matrix& operator=(const flint_matrix&) = delete;
    fmpq_mat_struct* get() { return m_; }

private:
    fmpq_mat_t m_;
};

using flint_matrices = std::vector<std::unique_ptr<flint_matrix>>;

// m := the stored entries e, each in lowest terms.
void load(fmpq_mat_struct* m, const double* e) {
    const slong n = m->r;
    for (slong i = 0; i < n; ++i)
        for (slong j = 0; j < n; ++j) {
            const double* at = e + 2 * (i * n + j);
            fmpq_set_si(fmpq_mat_entry(m, i, j), static_cast<slong>(at[0]), static_cast<ulong>(at[1]));
        }
}

// e := m as numerator/denominator pairs of doubles.
void store(const fmpq_mat_struct* m, double* e) {
    const slong n = m->r;
    for (slong i = 0; i < n; ++i)
        for (slong j = 0; j < n; ++j) {
            e[2 * (i * n + j)] = fmpz_get_d(fmpq_mat_entry_num(m, i, j));
            e[2 * (i * n + j) + 1] = fmpz_get_d(fmpq_mat_entry_den(m, i, j));
        }
}

// m := the stored entries e, members of any size.
void load_exact(fmpq_mat_struct* m, const double* e) {
    const slong n = m->r;
    fmpz_t num, den;
    fmpz_init(num);
    fmpz_init(den);
    for (slong i = 0; i < n; ++i)
        for (slong j = 0; j < n; ++j) {
            const double* at = e + 2 * (i * n + j);
            fmpz_set_d(num, at[0]);  // exact for whole doubles
            fmpz_set_d(den, at[1]);
            fmpq_set_fmpz_frac(fmpq_mat_entry(m, i, j), num, den);
        }
    fmpz_clear(num);
    fmpz_clear(den);
}

flint_matrices loaded(const std::vector<entries>& ms, int n) {
    flint_matrices out;
    for (const entries& m : ms) {
        out.push_back(std::make_unique<flint_matrix>(n));
        load_exact(out.back()->get(), m.data());
    }
    return out;
}

bool flint_values(const fmpq_mat_struct* m, std::vector<mpq_class>& out) {
    const slong n = m->r;
    out.resize(static_cast<std::size_t>(n * n));
    for (slong i = 0; i < n; ++i)
        for (slong j = 0; j < n; ++j) fmpq_get_mpq(out[static_cast<std::size_t>(i * n + j)].get_mpq_t(), fmpq_mat_entry(m, i, j));
    return true;
}

#endif

// ---- one case -----------------------------------------------------------------

struct outcome {
    bool measured = false;
    std::string why_not;  // when not measured
    std::size_t operands = 0;
    std::vector<std::string> names;
    std::vector<double> seconds;            // median per call, per contender
    std::vector<double> ratios;             // ratmat / contender, median of the rounds; [0] unused
    std::vector<double> low, high;          // the quartiles of the per-round ratios
    std::vector<double> allocations_per_call;  // -1 where not counted
};

// The value at fraction q of the way through the sorted values, between
// neighbours where it falls between them.
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    if (below + 1 >= v.size()) return v.back();
    return v[below] + (at - static_cast<double>(below)) * (v[below + 1] - v[below]);
}

double median(const std::vector<double>& v) { return quantile(v, 0.5); }

std::string show_time(double seconds) {
    char text[32];
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.2f µs", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    return text;
}

std::string show_mpq(const mpq_class& q) { return q.get_str(); }

// Checks every contender's result on every operand against the reference.
bool check(const std::string& label, std::vector<contender>& cs, const std::vector<std::vector<mpq_class>>& want,
           const std::string& reference) {
    std::vector<mpq_class> got;
    for (contender& c : cs)
        for (std::size_t k = 0; k < want.size(); ++k) {
            const bool values = c.result(k, got);
            std::size_t bad = got.size();
            if (values && got.size() == want[k].size()) {
                bad = 0;
                while (bad < got.size() && got[bad] == want[k][bad]) ++bad;
                if (bad == got.size()) continue;
            }
            std::printf("\n*** %s: %s differs from %s on operand %zu", label.c_str(), c.name.c_str(),
                        reference.c_str(), k);
            if (!values)
                std::printf(": no result (a zero pivot, or a member that is no whole number)");
            else if (bad < got.size())
                std::printf(", entry %zu: %s, not %s", bad, show_mpq(got[bad]).c_str(),
                            show_mpq(want[k][bad]).c_str());
            std::printf(" ***\n*** case left out ***\n");
            return false;
        }
    return true;
}

// The upper halves of the vector registers cleared, as code built for AVX
// leaves them on return. A contender's pass may leave them set (GMP's and
// FLINT's routines), and then every SSE-encoded double operation of the next
// pass waits on them: ratmat's mulm of 2 x 2 whole entries took twice as long
// after FLINT's pass (107 ns, 51 ns after this), db76a5d's integer code
// hardly longer. Every pass starts so.
void clear_upper_vector_halves() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) asm volatile("vzeroupper" ::: "memory");
#endif
}

// The rounds of one case as Google Benchmark runs them: each iteration is one
// round, every contender once over all operands in an order shuffled afresh,
// the contenders taking turns to go first; the iteration's time is the sum of
// the contenders' passes.
outcome time_rounds(benchmark::State& state, std::vector<contender>& cs, std::size_t count) {
    std::vector<std::uint32_t> order(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = static_cast<std::uint32_t>(k);
    std::mt19937 shuffler(12345);
    using clock = std::chrono::steady_clock;

    for (contender& c : cs) c.pass(order);  // one untimed round warms every contender up

    const std::size_t nc = cs.size();
    std::vector<std::vector<double>> times(nc);
    for (auto& t : times) t.reserve(static_cast<std::size_t>(state.max_iterations));
    std::vector<std::size_t> blocks(nc, 0);
    std::size_t rounds = 0;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), shuffler);
        double round = 0;
        for (std::size_t i = 0; i < nc; ++i) {
            const std::size_t c = (i + rounds) % nc;  // each contender leads in turn
            const std::size_t before = allocations;
            clear_upper_vector_halves();
            const auto start = clock::now();
            cs[c].pass(order);
            benchmark::ClobberMemory();
            const auto end = clock::now();
            blocks[c] += allocations - before;
            const double seconds = std::chrono::duration<double>(end - start).count();
            times[c].push_back(seconds / static_cast<double>(count));
            round += seconds;
        }
        state.SetIterationTime(round);
        ++rounds;
    }

    outcome out;
    out.measured = true;
    out.operands = count;
    for (std::size_t c = 0; c < nc; ++c) {
        out.names.push_back(cs[c].name);
        out.seconds.push_back(median(times[c]));
        std::vector<double> ratio(rounds);
        for (std::size_t r = 0; r < rounds; ++r) ratio[r] = times[0][r] / times[c][r];
        out.ratios.push_back(median(ratio));
        out.low.push_back(quantile(ratio, 0.25));
        out.high.push_back(quantile(ratio, 0.75));
        out.allocations_per_call.push_back(
            cs[c].allocations_counted ? static_cast<double>(blocks[c]) / (static_cast<double>(rounds) * count) : -1);
    }
    return out;
}

// A contender's name in the counters: "GMP" for the GMP one of a case.
std::string counter_name(const std::string& name) { return name.substr(0, name.find(' ')); }

// The outcome as the benchmark's counters: each contender's median time per
// call in seconds, ratmat's time over its own as the median of the per-round
// ratios with their quartiles, and its allocations per call where counted.
void set_counters(benchmark::State& state, const outcome& o) {
    state.counters["operands"] = static_cast<double>(o.operands);
    for (std::size_t c = 0; c < o.names.size(); ++c) {
        const std::string name = counter_name(o.names[c]);
        state.counters[name] = o.seconds[c];
        if (c > 0) {
            state.counters["ratmat/" + name] = o.ratios[c];
            state.counters["ratmat/" + name + "_q1"] = o.low[c];
            state.counters["ratmat/" + name + "_q3"] = o.high[c];
        }
        if (o.allocations_per_call[c] >= 0) state.counters[name + "_allocs"] = o.allocations_per_call[c];
    }
}

// ---- matrix cases ---------------------------------------------------------------

// How the operands of an inverse case were found.
struct screening {
    std::size_t drawn = 0, repeats = 0, exchanges = 0, beyond = 0, crashes = 0;
};

enum class trial { inverted, stopped, crashed };

// Whether invm runs to its end on m, that of the earlier commit too where
// there is one. A zero pivot or a value beyond the exact range ends the
// process, so the trial runs in a child.
trial try_invm(const entries& m, int n) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout)) _exit(3);
        for (const library* l : {&this_tree, baseline()})
            if (l != nullptr) ratmat_inverse(n, l->invm).invert(m.data());
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return trial::crashed;
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? trial::inverted : trial::stopped;
    return trial::crashed;
}

// Distinct matrices by the kind's rule that need no row exchange and that invm
// inverts exactly; the search gives up when the rate it has found so far
// would not reach the count within its bound of draws.
std::vector<entries> inverse_operands(const matrix_kind& kind, int n, screening& s) {
    constexpr std::size_t most_draws = 40 * matrix_operands;
    constexpr std::size_t early_look = 4 * matrix_operands;
    std::set<entries> seen;
    std::vector<entries> out;
    gmp_inverse gj(n);
    while (out.size() < matrix_operands && s.drawn < most_draws) {
        if (s.drawn == early_look && out.size() * (most_draws / early_look) < matrix_operands) break;
        ++s.drawn;
        entries m = draw(kind.rule, n);
        if (!seen.insert(m).second) {
            ++s.repeats;
            continue;
        }
        if (!gj.invert(values_of(m.data(), m.size() / 2))) {
            ++s.exchanges;
            continue;
        }
        switch (try_invm(m, n)) {
            case trial::inverted: out.push_back(std::move(m)); break;
            case trial::stopped: ++s.beyond; break;
            case trial::crashed: ++s.crashes; break;
        }
    }
    return out;
}

// Distinct pairs A, B by the kind's rule, A drawn before B.
std::vector<std::pair<entries, entries>> product_operands(const matrix_kind& kind, int n) {
    std::set<std::pair<entries, entries>> seen;
    std::vector<std::pair<entries, entries>> out;
    while (out.size() < matrix_operands) {
        entries a = draw(kind.rule, n);
        entries b = draw(kind.rule, n);
        if (seen.emplace(a, b).second) out.emplace_back(std::move(a), std::move(b));
    }
    return out;
}

// The contenders a case takes besides ratmat: by default every one of them.
// The FLINT contender that converts from ratmat's doubles and back takes
// members below 2^63 only.
// The earlier commit's library takes part where the build has one.
enum others : unsigned { with_flint = 1, with_conversion = 2, with_gmp = 4, with_baseline = 8, all_others = 15 };

std::vector<contender> inverse_contenders(const std::vector<entries>& ms, int n, unsigned others = all_others) {
    std::vector<contender> cs;
    const std::size_t cells = static_cast<std::size_t>(n * n);

    std::shared_ptr<const matrix_block> operands = packed(ms);
    for (const library* l : {&this_tree, (others & with_baseline) != 0 ? baseline() : nullptr}) {
        if (l == nullptr) continue;
        auto ours = std::make_shared<ratmat_inverse>(n, l->invm);
        cs.push_back(per_operand(
            l->name, [ours, operands](std::size_t k) { ours->invert((*operands)[k]); },
            [ours, cells](std::size_t, std::vector<mpq_class>& v) { return results_of(ours->result(), cells, v); },
            false));
    }

#ifdef RATMAT_BENCH_FLINT
    auto theirs = std::make_shared<flint_matrices>((others & with_flint) != 0 ? loaded(ms, n) : flint_matrices{});
    auto inverse = std::make_shared<flint_matrix>(n);
    auto read = [inverse](std::size_t, std::vector<mpq_class>& v) { return flint_values(inverse->get(), v); };
    if ((others & with_flint) != 0)
        cs.push_back(per_operand(
            "FLINT", [theirs, inverse](std::size_t k) { fmpq_mat_inv(inverse->get(), (*theirs)[k]->get()); }, read));

    // From ratmat's doubles and back to them, as a caller of FLINT on that storage.
    auto source = std::make_shared<flint_matrix>(n);
    auto doubles = std::make_shared<entries>(2 * cells);
    auto stored = std::make_shared<const std::vector<entries>>(ms);
    if ((others & with_conversion) != 0) cs.push_back(per_operand(
        "FLINT+conversion",
        [source, inverse, doubles, stored](std::size_t k) {
            load(source->get(), (*stored)[k].data());
            fmpq_mat_inv(inverse->get(), source->get());
            store(inverse->get(), doubles->data());
        },
        [doubles, cells](std::size_t, std::vector<mpq_class>& v) { return results_of(doubles->data(), cells, v); }));
#endif

    if ((others & with_gmp) == 0) return cs;
    auto values = std::make_shared<std::vector<std::vector<mpq_class>>>();
    for (const entries& m : ms) values->push_back(values_of(m.data(), cells));
    auto gj = std::make_shared<gmp_inverse>(n);
    auto pivots = std::make_shared<bool>(true);
    cs.push_back(per_operand(
        "GMP Gauss-Jordan", [gj, values, pivots](std::size_t k) { *pivots = gj->invert((*values)[k]); },
        [gj, pivots, n](std::size_t, std::vector<mpq_class>& v) {
            v.clear();
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) v.push_back(gj->inverse(i, j));
            return *pivots;
        }));
    return cs;
}

using operand_pairs = std::vector<std::pair<entries, entries>>;

std::vector<contender> product_contenders(const operand_pairs& ps, int n, unsigned others = all_others) {
    std::vector<contender> cs;
    const std::size_t cells = static_cast<std::size_t>(n * n);

    std::vector<entries> lefts, rights;
    for (const auto& [a, b] : ps) {
        lefts.push_back(a);
        rights.push_back(b);
    }
    struct ratmat_operands {
        std::unique_ptr<matrix_block> a, b, c;
        std::vector<std::pair<ratmat::rmatrix, ratmat::rmatrix>> views;
        ratmat::rmatrix cm;
    };
    auto r = std::make_shared<ratmat_operands>(ratmat_operands{packed(lefts), packed(rights), std::make_unique<matrix_block>(1, 2 * cells), {}, {}});
    for (std::size_t k = 0; k < ps.size(); ++k) r->views.emplace_back(view((*r->a)[k], n), view((*r->b)[k], n));
    r->cm = view((*r->c)[0], n);
    for (const library* l : {&this_tree, (others & with_baseline) != 0 ? baseline() : nullptr}) {
        if (l == nullptr) continue;
        cs.push_back(per_operand(
            l->name, [r, mulm = l->mulm](std::size_t k) { mulm(&r->views[k].first, &r->views[k].second, &r->cm); },
            [r, cells](std::size_t, std::vector<mpq_class>& v) { return results_of((*r->c)[0], cells, v); }, false));
    }

#ifdef RATMAT_BENCH_FLINT
    const bool flint = (others & with_flint) != 0;
    auto left = std::make_shared<flint_matrices>(flint ? loaded(lefts, n) : flint_matrices{});
    auto right = std::make_shared<flint_matrices>(flint ? loaded(rights, n) : flint_matrices{});
    auto result = std::make_shared<flint_matrix>(n);
    if (flint)
        cs.push_back(per_operand(
            "FLINT",
            [left, right, result](std::size_t k) { fmpq_mat_mul(result->get(), (*left)[k]->get(), (*right)[k]->get()); },
            [result](std::size_t, std::vector<mpq_class>& v) { return flint_values(result->get(), v); }));

    // From ratmat's doubles and back to them, as a caller of FLINT on that storage.
    auto a = std::make_shared<flint_matrix>(n);
    auto b = std::make_shared<flint_matrix>(n);
    auto doubles = std::make_shared<entries>(2 * cells);
    auto stored = std::make_shared<const operand_pairs>(ps);
    if ((others & with_conversion) != 0) cs.push_back(per_operand(
        "FLINT+conversion",
        [a, b, result, doubles, stored](std::size_t k) {
            load(a->get(), (*stored)[k].first.data());
            load(b->get(), (*stored)[k].second.data());
            fmpq_mat_mul(result->get(), a->get(), b->get());
            store(result->get(), doubles->data());
        },
        [doubles, cells](std::size_t, std::vector<mpq_class>& v) { return results_of(doubles->data(), cells, v); }));
#endif

    if ((others & with_gmp) == 0) return cs;
    struct gmp_operands {
        std::vector<std::pair<std::vector<mpq_class>, std::vector<mpq_class>>> ab;
        std::vector<mpq_class> c;
        mpq_class t;
    };
    auto g = std::make_shared<gmp_operands>();
    for (const auto& [a, b] : ps) g->ab.emplace_back(values_of(a.data(), cells), values_of(b.data(), cells));
    g->c.resize(cells);
    cs.push_back(per_operand(
        "GMP mpq_class",
        [g, n](std::size_t k) {
            gmp_product(g->ab[k].first, g->ab[k].second, g->c, g->t, static_cast<std::size_t>(n));
        },
        [g](std::size_t, std::vector<mpq_class>& v) {
            v = g->c;
            return true;
        }));
    return cs;
}

// The contender whose results are the reference: FLINT where it takes part,
// else the last one (GMP).
std::size_t reference_of(const std::vector<contender>& cs) {
    for (std::size_t c = 1; c < cs.size(); ++c)
        if (cs[c].name == "FLINT") return c;
    return cs.size() - 1;
}

std::vector<std::vector<mpq_class>> reference_results(std::vector<contender>& cs, std::size_t count) {
    contender& r = cs[reference_of(cs)];
    std::vector<std::vector<mpq_class>> want(count);
    for (std::size_t k = 0; k < count; ++k)
        if (!r.result(k, want[k])) {
            std::fprintf(stderr, "ratmat_bench: %s gives no result on operand %zu\n", r.name.c_str(), k);
            std::exit(2);
        }
    return want;
}

// ---- growth across magnitudes ----------------------------------------------------

// The lower bidiagonal family: d or -d on the diagonal, 1 or -1 just below
// it, 0 elsewhere, the signs drawn. The inverse has the entries
// (-1)^(i-j) s_j ... s_(i-1) / (d_j ... d_i) on and below the diagonal (s the
// entries below it), so its members reach d^n. invm inverts such matrices;
// mulm multiplies two such inverses, whose product has members up to
// d^(n+1). For d = 2 the members pass 2^63 at order 63 (the product's at 62)
// and 2^64 an order later; for d = 4 every call of these orders holds members
// on both sides of 2^63 and 2^64, and from order 64 (the product's 63) on
// both sides of 2^128 too.
struct growth_family {
    routine what;
    const char* name;
    double diagonal;
    int before_crossing;  // the last order whose values stay below the threshold crossed (2^63, 2^128)
};

const growth_family growth_families[] = {
    {routine::invm, "bidiagonal", 2, 62},
    {routine::mulm, "bidiagonal", 2, 61},
    {routine::invm, "bidiagonal4", 4, 63},
    {routine::mulm, "bidiagonal4", 4, 62},
};
constexpr int growth_first = 56, growth_last = 72;
constexpr std::size_t growth_operands = 128;

entries bidiagonal(std::mt19937_64& g, int n, double d) {
    entries m(static_cast<std::size_t>(2 * n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double* e = &m[static_cast<std::size_t>(2 * (r * n + c))];
            e[0] = r == c ? (g() % 2 != 0 ? d : -d) : r == c + 1 ? (g() % 2 != 0 ? 1.0 : -1.0) : 0.0;
            e[1] = 1;
        }
    return m;
}

// The inverse of a lower bidiagonal m, entry by entry, in normal form.
entries bidiagonal_inverse(const entries& m, int n) {
    auto at = [&](int r, int c) { return m[static_cast<std::size_t>(2 * (r * n + c))]; };
    entries x(static_cast<std::size_t>(2 * n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double num = 0, den = 1;
            if (i >= j) {
                num = 1;
                for (int k = j; k <= i; ++k) {
                    den *= at(k, k);  // a power of 2: exact
                    if (k < i) num *= -at(k + 1, k);
                }
            }
            if (den < 0) {
                num = -num;
                den = -den;
            }
            x[static_cast<std::size_t>(2 * (i * n + j))] = num;
            x[static_cast<std::size_t>(2 * (i * n + j)) + 1] = den;
        }
    return x;
}

// ---- fraction cases -------------------------------------------------------------

using fraction = ratmat::fraction;

// Fractions as the product programs draw their entries.
fraction drawn_entry() {
    double e[2];
    ratmat::rmatrix m{1, 2, e};
    shell::fillm(flppq_fill, 1, &m);
    return {e[0], e[1]};
}

constexpr std::size_t fraction_operands = 2048;

// Distinct operands from make, as many as it yields within a bound of draws.
template <typename T, typename Make>
std::vector<T> distinct(Make make) {
    std::set<std::vector<double>> seen;
    std::vector<T> out;
    for (std::size_t tries = 0; out.size() < fraction_operands && tries < 100 * fraction_operands; ++tries) {
        T x = make();
        if (seen.insert(x.key()).second) out.push_back(x);
    }
    if (out.size() < matrix_operands) {
        std::fprintf(stderr, "ratmat_bench: only %zu distinct fraction operands\n", out.size());
        std::exit(2);
    }
    return out;
}

struct pair_operand {
    fraction f;
    std::vector<double> key() const { return {f.numerator, f.denominator}; }
};

struct sum_operand {
    fraction a, b;
    std::vector<double> key() const { return {a.numerator, a.denominator, b.numerator, b.denominator}; }
};

// Unreduced pairs as mulm forms them from drawn entries: products of two
// entries, and cross-multiplied sums.
std::vector<pair_operand> product_pairs() {
    std::srand(21);
    bool product = false;
    return distinct<pair_operand>([&] {
        const fraction a = drawn_entry(), b = drawn_entry();
        product = !product;
        if (product) return pair_operand{{a.numerator * b.numerator, a.denominator * b.denominator}};
        return pair_operand{{a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator}};
    });
}

std::vector<std::int64_t> primes_above_table(std::size_t count) {
    std::vector<std::int64_t> out;
    for (std::int64_t q = 10007; out.size() < count; q += 2) {
        bool prime = true;
        for (std::int64_t p = 3; p * p <= q; p += 2)
            if (q % p == 0) {
                prime = false;
                break;
            }
        if (prime) out.push_back(q);
    }
    return out;
}

// Pairs whose members both stay above the table's last prime once their small
// common factors are gone, so the walk of the table runs to its end. With
// shared_large, the members also share a factor beyond the table.
std::vector<pair_operand> table_walk_pairs(bool shared_large) {
    const auto big = primes_above_table(64);
    std::mt19937 g(shared_large ? 23 : 22);
    auto pick = [&](int n) { return static_cast<std::int64_t>(g() % static_cast<unsigned>(n)); };
    return distinct<pair_operand>([&] {
        const std::int64_t small = 1 + pick(12);
        std::int64_t n = big[static_cast<std::size_t>(pick(64))] * (1 + pick(30)) * small;
        std::int64_t d = big[static_cast<std::size_t>(pick(64))] * (1 + pick(30)) * small;
        if (shared_large) {
            const std::int64_t s = big[static_cast<std::size_t>(pick(64))];
            n *= s;
            d *= s;
        }
        if (pick(2) != 0) n = -n;
        return pair_operand{{static_cast<double>(n), static_cast<double>(d)}};
    });
}

std::vector<sum_operand> sum_operands() {
    std::srand(24);
    return distinct<sum_operand>([] {
        const fraction a = drawn_entry();
        return sum_operand{a, drawn_entry()};
    });
}

bool result_of(fraction f, std::vector<mpq_class>& v) {
    v.resize(1);
    return value_of(f.numerator, f.denominator, v[0]);
}

mpq_class value(fraction f) {
    mpq_class q;
    if (!value_of(f.numerator, f.denominator, q)) {
        std::fprintf(stderr, "ratmat_bench: operand %g/%g is not a fraction\n", f.numerator, f.denominator);
        std::exit(2);
    }
    return q;
}

std::vector<contender> reducef_contenders(const std::vector<pair_operand>& ps) {
    std::vector<contender> cs;
    auto out = std::make_shared<std::vector<fraction>>(ps.size());
    auto in = std::make_shared<const std::vector<pair_operand>>(ps);
    cs.push_back(per_operand(
        "ratmat",
        [out, in](std::size_t k) { (*out)[k] = ratmat::reducef((*in)[k].f.numerator, (*in)[k].f.denominator); },
        [out](std::size_t k, std::vector<mpq_class>& v) { return result_of((*out)[k], v); }, false));

    struct gmp_pairs {
        std::vector<long> n, d;
        std::vector<mpq_class> q;
    };
    auto g = std::make_shared<gmp_pairs>();
    for (const pair_operand& p : ps) {
        g->n.push_back(static_cast<long>(p.f.numerator));
        g->d.push_back(static_cast<long>(p.f.denominator));
    }
    g->q.resize(ps.size());
    cs.push_back(per_operand(
        "GMP mpq_canonicalize",
        [g](std::size_t k) {
            mpq_ptr q = g->q[k].get_mpq_t();
            mpz_set_si(mpq_numref(q), g->n[k]);
            mpz_set_si(mpq_denref(q), g->d[k]);
            mpq_canonicalize(q);
        },
        [g](std::size_t k, std::vector<mpq_class>& v) {
            v.assign(1, g->q[k]);
            return true;
        }));
    return cs;
}

std::vector<contender> addf_contenders(const std::vector<sum_operand>& ss) {
    std::vector<contender> cs;
    auto out = std::make_shared<std::vector<fraction>>(ss.size());
    auto in = std::make_shared<const std::vector<sum_operand>>(ss);
    cs.push_back(per_operand(
        "ratmat", [out, in](std::size_t k) { (*out)[k] = ratmat::addf((*in)[k].a, (*in)[k].b); },
        [out](std::size_t k, std::vector<mpq_class>& v) { return result_of((*out)[k], v); }, false));

    struct gmp_sums {
        std::vector<mpq_class> a, b, sum;
    };
    auto g = std::make_shared<gmp_sums>();
    for (const sum_operand& s : ss) {
        g->a.push_back(value(s.a));
        g->b.push_back(value(s.b));
    }
    g->sum.resize(ss.size());
    cs.push_back(per_operand(
        "GMP mpq_add",
        [g](std::size_t k) { mpq_add(g->sum[k].get_mpq_t(), g->a[k].get_mpq_t(), g->b[k].get_mpq_t()); },
        [g](std::size_t k, std::vector<mpq_class>& v) {
            v.assign(1, g->sum[k]);
            return true;
        }));
    return cs;
}

// The exact values of the fraction cases, from GMP.
std::vector<std::vector<mpq_class>> exact(const std::vector<pair_operand>& ps) {
    std::vector<std::vector<mpq_class>> want;
    for (const pair_operand& p : ps) want.push_back({value(p.f)});
    return want;
}

std::vector<std::vector<mpq_class>> exact(const std::vector<sum_operand>& ss) {
    std::vector<std::vector<mpq_class>> want;
    for (const sum_operand& s : ss) want.push_back({value(s.a) + value(s.b)});
    return want;
}

// ---- the run ------------------------------------------------------------------

struct matrix_result {
    const matrix_kind* kind;
    int n;
    outcome o;
    screening s;
};

struct fraction_result {
    std::string name;
    outcome o;
};


std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    return "unknown CPU";
}

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one.empty() ? "unknown" : one;
}

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

std::string order_name(int n) { return std::to_string(n) + "x" + std::to_string(n); }

// Rounds per case; fewer at 12x12, where a round of invm takes over a second.
int rounds_for(const options& opt, int n) {
    if (n > 8) return opt.quick ? 5 : 21;
    return opt.quick ? 11 : 151;
}

// A case as Google Benchmark runs it. It draws and checks its operands on its
// first run, so that the cases a filter leaves out cost nothing.
struct bench_case {
    std::string label;                  // in messages
    const matrix_kind* kind = nullptr;  // matrix cases
    int n = 0;
    screening s;                        // inverse cases
    std::function<void(bench_case&)> prepare;  // sets the contenders, count and reference values

    bool prepared = false, ran = false;
    std::vector<contender> cs;
    std::size_t count = 0;
    std::vector<std::vector<mpq_class>> want;
    std::string reference;
    std::string left_out;  // why the case is not timed
    outcome o;
};

void run_case(benchmark::State& state, bench_case& c) {
    if (!c.prepared) {
        c.prepare(c);
        c.prepared = true;
        if (c.left_out.empty() && !check(c.label, c.cs, c.want, c.reference)) {
            c.o.why_not = "FAIL";
            for (const contender& x : c.cs) c.o.names.push_back(x.name);
            c.left_out = "results differ from " + c.reference + ": left out";
        }
        c.want.clear();
    }
    c.ran = true;
    if (!c.left_out.empty()) {
        state.SkipWithError(c.left_out.c_str());
        return;
    }
    c.o = time_rounds(state, c.cs, c.count);
    set_counters(state, c.o);
}

void prepare_matrix_case(bench_case& c, unsigned seed) {
    std::srand(seed);
    if (c.kind->what == routine::invm) {
        const std::vector<entries> ms = inverse_operands(*c.kind, c.n, c.s);
        if (c.s.crashes != 0)
            std::printf("*** %s: invm crashed on %zu drawn matrices ***\n", c.label.c_str(), c.s.crashes);
        if (ms.size() < matrix_operands) {
            c.o.why_not = "–";
            c.left_out = std::to_string(ms.size()) + " of " + std::to_string(c.s.drawn) + " drawn qualify, fewer than " +
                         std::to_string(matrix_operands) + ": left out";
            return;
        }
        c.cs = inverse_contenders(ms, c.n);
        c.count = ms.size();
    } else {
        const operand_pairs ps = product_operands(*c.kind, c.n);
        c.cs = product_contenders(ps, c.n);
        c.count = ps.size();
    }
    c.want = reference_results(c.cs, c.count);
    c.reference = c.cs[reference_of(c.cs)].name;
}

// The fraction cases: operands, contenders, exact values from GMP.
template <typename Make, typename Contenders>
void prepare_fraction_case(bench_case& c, Make make, Contenders contenders) {
    const auto operands = make();
    c.cs = contenders(operands);
    c.count = operands.size();
    c.want = exact(operands);
    c.reference = "GMP";
}

// Every case as a benchmark named routine/operands[/order]; an iteration is
// one round and its time the round's.
std::vector<std::unique_ptr<bench_case>> register_cases(const options& opt) {
    std::vector<std::unique_ptr<bench_case>> cases;
    auto add = [&](const std::string& name, std::unique_ptr<bench_case> c) {
        bench_case& at = *c;
        benchmark::RegisterBenchmark(name.c_str(), [&at](benchmark::State& state) { run_case(state, at); })
            ->Iterations(rounds_for(opt, c->n))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        cases.push_back(std::move(c));
    };
    for (const matrix_kind& kind : matrix_kinds)
        for (int n : orders) {
            auto c = std::make_unique<bench_case>();
            c->label = std::string(name_of(kind.what)) + " " + order_name(n) + " " + kind.fill_name;
            c->kind = &kind;
            c->n = n;
            const auto seed = static_cast<unsigned>(1000 * static_cast<int>(&kind - matrix_kinds) + n);
            c->prepare = [seed](bench_case& at) { prepare_matrix_case(at, seed); };
            add(std::string(name_of(kind.what)) + "/" + kind.fill_name + "/" + std::to_string(n), std::move(c));
        }

    struct fraction_case {
        const char* name;
        const char* label;
        std::function<void(bench_case&)> prepare;
    };
    const fraction_case fraction_cases[] = {
        {"reducef/mulm_pairs", "reducef, pairs as mulm forms them",
         [](bench_case& c) { prepare_fraction_case(c, product_pairs, reducef_contenders); }},
        {"reducef/table_walk", "reducef, whole table walked",
         [](bench_case& c) { prepare_fraction_case(c, [] { return table_walk_pairs(false); }, reducef_contenders); }},
        {"reducef/beyond_table", "reducef, common factor beyond the table",
         [](bench_case& c) { prepare_fraction_case(c, [] { return table_walk_pairs(true); }, reducef_contenders); }},
        {"addf/flppq", "addf, entries as flppq draws them",
         [](bench_case& c) { prepare_fraction_case(c, sum_operands, addf_contenders); }},
    };
    for (const fraction_case& f : fraction_cases) {
        auto c = std::make_unique<bench_case>();
        c->label = f.label;
        c->prepare = f.prepare;
        add(f.name, std::move(c));
    }
    return cases;
}

// ---- closing tables ---------------------------------------------------------------

// A table of text cells, printed aligned or as Markdown.
struct table {
    std::vector<std::vector<std::string>> rows;  // rows[0] is the head

    void print(bool markdown) const {
        if (rows.empty()) return;
        std::vector<std::size_t> width(rows[0].size(), 0);
        auto length = [](const std::string& s) {  // in characters, for µs and ×
            std::size_t n = 0;
            for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
            return n;
        };
        for (const auto& r : rows)
            for (std::size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], length(r[c]));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            std::string line = markdown ? "|" : "";
            for (std::size_t c = 0; c < r.size(); ++c) {
                const std::string pad(width[c] - length(r[c]), ' ');
                if (markdown)
                    line += " " + r[c] + " |";
                else
                    line += c == 0 ? r[c] + pad : "  " + pad + r[c];
            }
            std::printf("%s\n", line.c_str());
            if (markdown && i == 0) {
                std::string rule = "|";
                for (std::size_t c = 0; c < r.size(); ++c) rule += c == 0 ? "---|" : "--:|";
                std::printf("%s\n", rule.c_str());
            }
        }
    }
};

std::string ratio_text(double r) {
    char text[16];
    std::snprintf(text, sizeof text, r < 10 ? "%.2f" : "%.1f", r);
    return text;
}

// The contenders met in the matrix cases, in the order they are run.
std::vector<std::string> contender_names(const std::vector<matrix_result>& results, routine what) {
    std::vector<std::string> names;
    for (const matrix_result& r : results)
        if (r.kind->what == what && r.o.names.size() > names.size()) names = r.o.names;
    return names;
}

std::string code(const std::string& s, bool markdown) { return markdown ? "`" + s + "`" : s; }

// A row over the orders: cell(r) for the case of the kind at each order,
// blank where it did not run.
template <typename Cell>
std::vector<std::string> over_orders(std::string head, const std::vector<matrix_result>& ms, const matrix_kind& kind,
                                     Cell cell) {
    std::vector<std::string> row{std::move(head)};
    for (int n : orders) {
        std::string text;
        for (const matrix_result& r : ms)
            if (r.kind == &kind && r.n == n) text = cell(r);
        row.push_back(text);
    }
    return row;
}

bool ran(const std::vector<matrix_result>& ms, const matrix_kind& kind) {
    return std::any_of(ms.begin(), ms.end(), [&](const matrix_result& r) { return r.kind == &kind; });
}

void print_table(const table& t, bool markdown) {
    if (t.rows.size() < 2) return;
    t.print(markdown);
    std::printf("\n");
}

void print_tables(const options& opt, const std::vector<matrix_result>& ms, const std::vector<fraction_result>& fs,
                  const std::string& machine) {
    const bool md = opt.markdown;
    std::printf("\n%sSummary: %s\n\n", md ? "" : "==== ", machine.c_str());

    std::vector<std::string> head{""};
    for (int n : orders) head.push_back(std::to_string(n) + (md ? "×" : "x") + std::to_string(n));
    table ratios{{head}}, timing{{head}}, screened{{head}};
    ratios.rows[0][0] = "ratmat / contender";
    timing.rows[0][0] = "median time per call";
    screened.rows[0][0] = std::string("operands of ") + code("invm", md);
    for (routine what : {routine::invm, routine::mulm}) {
        const std::vector<std::string> names = contender_names(ms, what);
        for (const matrix_kind& kind : matrix_kinds) {
            if (kind.what != what || !ran(ms, kind)) continue;
            const std::string name = code(name_of(kind.what), md) + ", " + kind.fill_name + " entries";
            for (std::size_t c = 0; c < names.size(); ++c) {
                if (c > 0)
                    ratios.rows.push_back(over_orders(name + " / " + names[c], ms, kind, [c](const matrix_result& r) {
                        return r.o.measured ? ratio_text(r.o.ratios[c]) : r.o.why_not;
                    }));
                timing.rows.push_back(over_orders(name + ": " + names[c], ms, kind, [c](const matrix_result& r) {
                    return r.o.measured ? show_time(r.o.seconds[c]) : r.o.why_not;
                }));
            }
            if (what != routine::invm) continue;
            const std::string fill = std::string(kind.fill_name) + " entries";
            screened.rows.push_back(over_orders(fill + ": drawn", ms, kind, [](const matrix_result& r) {
                return std::to_string(r.s.drawn);
            }));
            screened.rows.push_back(over_orders(fill + ": need a row exchange", ms, kind, [](const matrix_result& r) {
                return std::to_string(r.s.exchanges);
            }));
            screened.rows.push_back(over_orders(fill + ": beyond ratmat's exact range", ms, kind,
                                                [](const matrix_result& r) { return std::to_string(r.s.beyond); }));
        }
    }

    table fractions{{{"ratmat / GMP", "ratmat", "GMP", "ratio"}}};
    for (const fraction_result& f : fs) {
        const std::size_t comma = f.name.find(',');
        std::string gmp = f.o.names.size() > 1 ? f.o.names[1].substr(f.o.names[1].find(' ') + 1) : "";
        const std::string name = code(f.name.substr(0, comma), md) + " / " + code(gmp, md) + f.name.substr(comma);
        if (f.o.measured)
            fractions.rows.push_back(
                {name, show_time(f.o.seconds[0]), show_time(f.o.seconds[1]), ratio_text(f.o.ratios[1])});
        else
            fractions.rows.push_back({name, f.o.why_not, "", ""});
    }

    if (ratios.rows.size() > 1 || fractions.rows.size() > 1)
        std::printf("Ratios: ratmat's time over the contender's, the median of the per-round ratios"
                    " (below 1: ratmat is faster).\n\n");
    print_table(ratios, md);
    print_table(fractions, md);
    if (ratios.rows.size() > 1 && baseline() != nullptr)
        std::printf("%s: the library of that commit, built from its sources with this build's compiler and\n"
                    "flags as a module of its own, on the same operands in the same rounds.\n",
                    baseline()->name.c_str());
    if (ratios.rows.size() > 1)
        std::printf("FLINT: fmpq_mat_inv and fmpq_mat_mul on operands converted beforehand;\n"
                    "FLINT+conversion: the same, converting from ratmat's doubles and back inside the timed loop;\n"
                    "GMP mpq_class: the product with one temporary; GMP Gauss-Jordan: [A | I] eliminated\n"
                    "without row exchanges in mpq_class. ratmat's invm includes loading its source from the operand.\n\n");
    print_table(screened, md);
    print_table(timing, md);
}


// ---- the growth cases -------------------------------------------------------------

// A growth family as one case: every order's operands, each ratmat's result
// checked by value against the reference's first, then ratmat timed in rounds
// that run every order once over its operands, the orders in a sequence
// shuffled afresh each round. The time at one order over that at another is
// then a ratio within one round, and the case reports the median of those
// ratios: from each order to the next, and from the order before the crossing
// to each later one, over the n^4 that the work grows by.
struct growth_case {
    const growth_family* family = nullptr;
    std::string label;
    bool prepared = false, ran = false, failed = false;
    std::string left_out;
    std::vector<contender> ours;                // ratmat at each order, from growth_first
    std::vector<std::size_t> counts;
    std::vector<std::vector<double>> times;     // per order, per round: seconds per call
};

int growth_orders() { return growth_last - growth_first + 1; }

void prepare_growth_case(growth_case& c) {
    const growth_family& f = *c.family;
    for (int n = growth_first; n <= growth_last; ++n) {
        std::mt19937_64 g(50000u + 1000u * static_cast<unsigned>(&f - growth_families) + static_cast<unsigned>(n));
        std::set<entries> seen;
        std::vector<entries> ms;
        const std::size_t wanted = growth_operands * (f.what == routine::mulm ? 2 : 1);
        while (ms.size() < wanted) {
            entries m = bidiagonal(g, n, f.diagonal);
            if (seen.insert(m).second) ms.push_back(std::move(m));
        }
        std::vector<contender> cs;
        std::size_t count = 0;
        if (f.what == routine::invm) {
            cs = inverse_contenders(ms, n, with_gmp);
            count = ms.size();
        } else {
            operand_pairs ps;
            for (std::size_t k = 0; k + 1 < ms.size(); k += 2)
                ps.emplace_back(bidiagonal_inverse(ms[k], n), bidiagonal_inverse(ms[k + 1], n));
#ifdef RATMAT_BENCH_FLINT
            cs = product_contenders(ps, n, with_flint);
#else
            cs = product_contenders(ps, n, with_gmp);
#endif
            count = ps.size();
        }
        const std::vector<std::vector<mpq_class>> want = reference_results(cs, count);
        const std::string reference = cs[reference_of(cs)].name;
        std::vector<contender> ratmat_only{cs[0]};
        if (!check(c.label + " " + order_name(n), ratmat_only, want, reference)) {
            c.failed = true;
            c.left_out = "results differ from " + reference + ": left out";
            return;
        }
        c.ours.push_back(cs[0]);
        c.counts.push_back(count);
    }
}

void run_growth_case(benchmark::State& state, growth_case& c) {
    if (!c.prepared) {
        prepare_growth_case(c);
        c.prepared = true;
    }
    c.ran = true;
    if (!c.left_out.empty()) {
        state.SkipWithError(c.left_out.c_str());
        return;
    }
    using clock = std::chrono::steady_clock;
    const auto orders = static_cast<std::size_t>(growth_orders());
    std::vector<std::vector<std::uint32_t>> order(orders);
    for (std::size_t o = 0; o < orders; ++o) {
        for (std::size_t k = 0; k < c.counts[o]; ++k) order[o].push_back(static_cast<std::uint32_t>(k));
        c.ours[o].pass(order[o]);  // warms it up
    }
    std::vector<std::size_t> sequence(orders);
    for (std::size_t o = 0; o < orders; ++o) sequence[o] = o;
    std::mt19937 shuffler(54321);
    c.times.assign(orders, {});
    for (auto _ : state) {
        std::shuffle(sequence.begin(), sequence.end(), shuffler);
        double round = 0;
        for (const std::size_t o : sequence) {
            std::shuffle(order[o].begin(), order[o].end(), shuffler);
            clear_upper_vector_halves();
            const auto start = clock::now();
            c.ours[o].pass(order[o]);
            benchmark::ClobberMemory();
            const double seconds = std::chrono::duration<double>(clock::now() - start).count();
            c.times[o].push_back(seconds / static_cast<double>(c.counts[o]));
            round += seconds;
        }
        state.SetIterationTime(round);
    }
}

// Per order: the median time per call, the median growth over the order
// before, and the median cost over the n^4 prediction from the order before
// the crossing (from the crossing on).
struct growth_row {
    double seconds = 0, step = 0, over_prediction = 0;
};

std::vector<growth_row> growth_rows(const growth_case& c) {
    std::vector<growth_row> rows(static_cast<std::size_t>(growth_orders()));
    const auto base = static_cast<std::size_t>(c.family->before_crossing - growth_first);
    for (std::size_t o = 0; o < rows.size(); ++o) {
        const std::vector<double>& t = c.times[o];
        rows[o].seconds = median(t);
        std::vector<double> step, over;
        const int n = growth_first + static_cast<int>(o);
        const double scale = std::pow(static_cast<double>(n) / c.family->before_crossing, 4);
        for (std::size_t r = 0; r < t.size(); ++r) {
            if (o > 0) step.push_back(t[r] / c.times[o - 1][r]);
            if (o > base) over.push_back(t[r] / (c.times[base][r] * scale));
        }
        if (!step.empty()) rows[o].step = median(step);
        if (!over.empty()) rows[o].over_prediction = median(over);
    }
    return rows;
}

std::vector<std::unique_ptr<growth_case>> register_growth_cases(const options& opt) {
    std::vector<std::unique_ptr<growth_case>> cases;
    for (const growth_family& f : growth_families) {
        auto c = std::make_unique<growth_case>();
        c->family = &f;
        const std::string name = std::string(name_of(f.what)) + "/" + f.name;
        c->label = name;
        growth_case& at = *c;
        benchmark::RegisterBenchmark(("growth/" + name).c_str(),
                                     [&at](benchmark::State& state) { run_growth_case(state, at); })
            ->Iterations(opt.quick ? 3 : 7)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Each family's orders: ratmat's median time per call, its growth over the
// order before and its cost over the n^4 prediction, both medians of ratios
// within a round; then the largest of each.
void print_growth(const options& opt, const std::vector<std::unique_ptr<growth_case>>& cases) {
    const bool md = opt.markdown;
    std::vector<const growth_case*> ran;
    for (const auto& c : cases)
        if (c->ran && c->left_out.empty()) ran.push_back(c.get());
    if (ran.empty()) return;
    auto family_name = [&](const growth_family& f) {
        return code(name_of(f.what), md) + " ±" + std::to_string(static_cast<int>(f.diagonal));
    };
    std::vector<std::vector<growth_row>> rows;
    for (const growth_case* c : ran) rows.push_back(growth_rows(*c));
    std::vector<std::string> head{"order"};
    for (const growth_case* c : ran) {
        head.push_back(family_name(*c->family));
        head.push_back(md ? "×" : "x");
        head.push_back("/ n^4");
    }
    table t{{head}};
    for (int o = 0; o < growth_orders(); ++o) {
        std::vector<std::string> row{std::to_string(growth_first + o)};
        for (const auto& r : rows) {
            const growth_row& g = r[static_cast<std::size_t>(o)];
            row.push_back(show_time(g.seconds));
            row.push_back(g.step > 0 ? ratio_text(g.step) : "");
            row.push_back(g.over_prediction > 0 ? ratio_text(g.over_prediction) : "");
        }
        t.rows.push_back(row);
    }
    std::printf("Growth: ratmat's median time per call by order; its growth over the order before (×) and its\n"
                "cost over what the cost at the order before the crossing, scaled by n^4, predicts (/ n^4), each\n"
                "the median of the ratios within a round.\n\n");
    print_table(t, md);
    table s{{{"family", "diagonal", "crossing after order", "largest growth", "at order",
              "largest cost / n^4 prediction", "at order"}}};
    for (std::size_t i = 0; i < ran.size(); ++i) {
        const growth_family& f = *ran[i]->family;
        double step = 0, over = 0;
        int step_at = 0, over_at = 0;
        for (int o = 0; o < growth_orders(); ++o) {
            const growth_row& g = rows[i][static_cast<std::size_t>(o)];
            if (g.step > step) {
                step = g.step;
                step_at = growth_first + o;
            }
            if (g.over_prediction > over) {
                over = g.over_prediction;
                over_at = growth_first + o;
            }
        }
        s.rows.push_back({code(name_of(f.what), md), std::to_string(static_cast<int>(f.diagonal)),
                          std::to_string(f.before_crossing), ratio_text(step), std::to_string(step_at),
                          ratio_text(over), std::to_string(over_at)});
    }
    print_table(s, md);
}

// The options Google Benchmark has left.
bool parse(int argc, char** argv, options& opt) {
    const char* quick = std::getenv("RATMAT_BENCH_QUICK");
    opt.quick = quick != nullptr && *quick != '\0' && std::strcmp(quick, "0") != 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick")
            opt.quick = true;
        else if (a == "--markdown")
            opt.markdown = true;
        else if (a.rfind("--commit=", 0) == 0)
            opt.commit = a.substr(9);
        else {
            std::fprintf(stderr,
                         "usage: ratmat_bench [--quick] [--markdown] [--commit=ID] [--benchmark_filter=REGEX]"
                         " [other --benchmark_... options, see --help]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    options opt;
    if (!parse(argc, argv, opt)) return 2;
    count_allocations();

    const std::string machine = utc_now() + ", commit " + opt.commit + ", " +
                                std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs (" + cpu_model() +
                                "), load average " + load_average() + " at the start";
    benchmark::AddCustomContext("ratmat", "commit " + opt.commit + (opt.quick ? ", quick: fewer rounds" : ""));
    benchmark::AddCustomContext("GMP", gmp_version);
#ifdef RATMAT_BENCH_FLINT
    benchmark::AddCustomContext("FLINT", std::string(FLINT_VERSION) + ", results checked against FLINT");
#else
    benchmark::AddCustomContext("FLINT", "not found (Debian package libflint-dev): FLINT comparisons skipped,"
                                         " results checked against GMP");
#endif
    benchmark::AddCustomContext(
        "operands", "at least " + std::to_string(matrix_operands) +
                        " distinct per case, shuffled afresh each round; inverse operands need no row exchange"
                        " and stay within ratmat's exact range");
    benchmark::AddCustomContext("iteration", "one round: every contender once over all operands");

    const std::vector<std::unique_ptr<bench_case>> cases = register_cases(opt);
    const std::vector<std::unique_ptr<growth_case>> growths = register_growth_cases(opt);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<matrix_result> ms;
    std::vector<fraction_result> fs;
    bool failed = false;
    for (const auto& c : cases) {
        if (!c->ran) continue;
        failed = failed || c->o.why_not == "FAIL";
        if (c->kind != nullptr)
            ms.push_back({c->kind, c->n, c->o, c->s});
        else
            fs.push_back({c->label, c->o});
    }
    std::fflush(stdout);
    print_tables(opt, ms, fs, machine);
    for (const auto& g : growths) failed = failed || g->failed;
    print_growth(opt, growths);
    if (failed) std::printf("*** Some contender's results differ from the reference: see above ***\n");
    return failed ? 1 : 0;
}
