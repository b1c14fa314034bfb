// Benchmarks of the fraction and matrix routines, side by side with GMP's
// mpq_class (sums, products) and FLINT's fmpq_mat_inv (inverse) on the same
// operands. The operands are drawn by the programs' own fill rules from fixed
// seeds; a closing summary gives the ratio ours / reference for each pair.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <ratmat/ratmat.hpp>

#ifdef RATMAT_BENCH_GMP
#include <gmpxx.h>
#endif
#ifdef RATMAT_BENCH_FLINT
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#endif

namespace {

using ratmat::fraction;
using ratmat::rmatrix;

// The programs' signed draw: 0, odd r as is, even r negated.
int rndsigned(int n) {
    const int r = std::rand() % n;
    if (r == 0) return 0;
    return r % 2 != 0 ? r : -r;
}

int draw_denominator(int d) { return std::abs(rndsigned(d) + 1); }

// Fill rules of the programs whose matrices are benchmarked here.
enum class rule {
    flprcpz,  // inverse programs, whole entries: rndsigned(R), a zero on the diagonal becomes 1
    flprcpq,  // inverse programs, fractions: rndsigned(R) / |rndsigned(R - 2) + 1|, zero -> 1/1
    flppz,    // product programs, whole entries: rndsigned(10)
    flppq,    // product programs, fractions: rndsigned(10) / |rndsigned(10) + 1|, zero -> 1/1
};

const char* rule_name(rule r) {
    switch (r) {
        case rule::flprcpz: return "flprcpz";
        case rule::flprcpq: return "flprcpq";
        case rule::flppz: return "flppz";
        case rule::flppq: return "flppq";
    }
    return "?";
}

// An n x n matrix as numerator/denominator pairs, row-major.
using square = std::vector<double>;

square fill(rule r, int n) {
    const int range = n == 2 ? 100 : n == 3 ? 10 : 6;
    square m(static_cast<std::size_t>(2 * n * n));
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < n; ++c) {
            int num = 0;
            int den = 1;
            switch (r) {
                case rule::flprcpz:
                    num = rndsigned(range);
                    if (num == 0 && i == c) num = 1;
                    break;
                case rule::flprcpq:
                    num = rndsigned(range);
                    den = draw_denominator(range - 2);
                    if (num == 0) num = den = 1;
                    break;
                case rule::flppz:
                    num = rndsigned(10);
                    break;
                case rule::flppq:
                    num = rndsigned(10);
                    den = draw_denominator(10);
                    if (num == 0) num = den = 1;
                    break;
            }
            m[static_cast<std::size_t>(2 * (i * n + c))] = num;
            m[static_cast<std::size_t>(2 * (i * n + c) + 1)] = den;
        }
    return m;
}

rmatrix view(square& m, int n) { return {n, 2 * n, m.data()}; }

// The ten matrices of one inverse, for n up to 4.
struct inverse_work {
    explicit inverse_work(int n) : n(n) {
        for (auto& m : square_mats) m = {n, 2 * n, nullptr};
        for (std::size_t i = 0; i < square_mats.size(); ++i) square_mats[i].data = square_store[i].data();
        for (std::size_t i = 0; i < wide_mats.size(); ++i) wide_mats[i] = {n, 4 * n, wide_store[i].data()};
    }
    // source, copy, result, transform, elementary, previous, scratch, saved
    std::array<std::array<double, 32>, 8> square_store{};
    std::array<std::array<double, 64>, 2> wide_store{};
    std::array<rmatrix, 8> square_mats{};
    std::array<rmatrix, 2> wide_mats{};
    int n;

    void load(const square& m) {
        std::copy(m.begin(), m.end(), square_store[0].begin());
        std::copy(m.begin(), m.end(), square_store[1].begin());
    }
    void invert() {
        auto& s = square_mats;
        ratmat::invm(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &wide_mats[0],
                     &wide_mats[1]);
    }
    const double* result() const { return square_store[2].data(); }
};

// True when the library inverts m without stopping: a zero pivot or a value
// beyond the exact range ends the process, so the trial runs in a child.
bool inverts(const square& m, int n) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout)) _exit(2);
        inverse_work w(n);
        w.load(m);
        w.invert();
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr int pool_size = 32;

// Invertible matrices drawn from seeds 1, 2, ... by the rule.
std::vector<square> inverse_pool(rule r, int n) {
    std::vector<square> pool;
    for (unsigned seed = 1; pool.size() < pool_size && seed < 10000; ++seed) {
        std::srand(seed);
        square m = fill(r, n);
        if (inverts(m, n)) pool.push_back(std::move(m));
    }
    return pool;
}

// Pairs of operands A, B drawn from seeds 1, 2, ... by the rule.
std::vector<std::pair<square, square>> product_pool(rule r, int n) {
    std::vector<std::pair<square, square>> pool;
    for (unsigned seed = 1; pool.size() < pool_size; ++seed) {
        std::srand(seed);
        square a = fill(r, n);
        square b = fill(r, n);
        pool.emplace_back(std::move(a), std::move(b));
    }
    return pool;
}

// ---- fractions --------------------------------------------------------------

std::vector<fraction> small_fractions(std::size_t count) {
    std::srand(1);
    std::vector<fraction> out;
    for (std::size_t i = 0; i < count; ++i) {
        int num = rndsigned(10);
        int den = draw_denominator(10);
        if (num == 0) num = den = 1;
        out.push_back({static_cast<double>(num), static_cast<double>(den)});
    }
    return out;
}

// Unreduced pairs as the routines form them from drawn entries: products of
// two entries and cross-multiplied sums.
std::vector<fraction> small_pairs() {
    const auto f = small_fractions(2048);
    std::vector<fraction> out;
    for (std::size_t i = 0; i + 1 < f.size(); i += 2) {
        const fraction a = f[i], b = f[i + 1];
        if (i % 4 == 0)
            out.push_back({a.numerator * b.numerator, a.denominator * b.denominator});
        else
            out.push_back({a.numerator * b.denominator + b.numerator * a.denominator,
                           a.denominator * b.denominator});
    }
    return out;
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

// Pairs whose members both stay above the table's last prime once their
// small common factors are gone, so the walk of the table runs to its end.
// With shared_large, the members also share a factor beyond the table.
std::vector<fraction> table_walk_pairs(bool shared_large) {
    const auto big = primes_above_table(64);
    std::srand(2);
    std::vector<fraction> out;
    for (int i = 0; i < 512; ++i) {
        const std::int64_t p = big[static_cast<std::size_t>(std::rand() % 64)];
        const std::int64_t q = big[static_cast<std::size_t>(std::rand() % 64)];
        const std::int64_t small = 1 + std::rand() % 12;
        std::int64_t n = p * (1 + std::rand() % 30) * small;
        std::int64_t d = q * (1 + std::rand() % 30) * small;
        if (shared_large) {
            const std::int64_t s = big[static_cast<std::size_t>(std::rand() % 64)];
            n *= s;
            d *= s;
        }
        if (std::rand() % 2) n = -n;
        out.push_back({static_cast<double>(n), static_cast<double>(d)});
    }
    return out;
}

void bm_reducef(benchmark::State& st, const std::vector<fraction>& pairs) {
    std::size_t k = 0;
    for (auto _ : st) {
        const fraction f = pairs[k];
        benchmark::DoNotOptimize(ratmat::reducef(f.numerator, f.denominator));
        k = (k + 1) % pairs.size();
    }
}

void bm_addf(benchmark::State& st) {
    const auto f = small_fractions(2048);
    std::size_t k = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(ratmat::addf(f[k], f[k + 1]));
        k = (k + 2) % f.size();
    }
}

// ---- matrices ---------------------------------------------------------------

using product_operands = std::vector<std::pair<square, square>>;

void bm_mulm(benchmark::State& st, product_operands pool, int n) {
    square c(static_cast<std::size_t>(2 * n * n));
    rmatrix cm = view(c, n);
    std::size_t k = 0;
    for (auto _ : st) {
        rmatrix am = view(pool[k].first, n);
        rmatrix bm = view(pool[k].second, n);
        ratmat::mulm(&am, &bm, &cm);
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
        k = (k + 1) % pool.size();
    }
}

void bm_invm(benchmark::State& st, const std::vector<square>& pool, int n) {
    if (pool.empty()) {
        st.SkipWithError("no invertible matrix drawn");
        return;
    }
    inverse_work w(n);
    std::size_t k = 0;
    for (auto _ : st) {
        w.load(pool[k]);
        w.invert();
        benchmark::DoNotOptimize(w.result());
        benchmark::ClobberMemory();
        k = (k + 1) % pool.size();
    }
}

#ifdef RATMAT_BENCH_GMP

mpq_class to_mpq(double num, double den) {
    mpq_class q(static_cast<long>(num), static_cast<long>(den));
    q.canonicalize();
    return q;
}

std::vector<mpq_class> to_mpq(const square& m) {
    std::vector<mpq_class> out;
    for (std::size_t i = 0; i < m.size(); i += 2) out.push_back(to_mpq(m[i], m[i + 1]));
    return out;
}

void bm_reducef_gmp(benchmark::State& st, const std::vector<fraction>& pairs) {
    mpq_class q;
    std::size_t k = 0;
    for (auto _ : st) {
        const fraction f = pairs[k];
        mpz_set_d(q.get_num_mpz_t(), f.numerator);
        mpz_set_d(q.get_den_mpz_t(), f.denominator);
        q.canonicalize();
        benchmark::DoNotOptimize(q.get_mpq_t());
        k = (k + 1) % pairs.size();
    }
}

void bm_addf_gmp(benchmark::State& st) {
    const auto f = small_fractions(2048);
    std::vector<mpq_class> q;
    for (const fraction& x : f) q.push_back(to_mpq(x.numerator, x.denominator));
    mpq_class sum;
    std::size_t k = 0;
    for (auto _ : st) {
        sum = q[k] + q[k + 1];
        benchmark::DoNotOptimize(sum.get_mpq_t());
        k = (k + 2) % q.size();
    }
}

void bm_mulm_gmp(benchmark::State& st, const product_operands& pool, int n) {
    std::vector<std::pair<std::vector<mpq_class>, std::vector<mpq_class>>> q;
    for (const auto& [a, b] : pool) q.emplace_back(to_mpq(a), to_mpq(b));
    std::vector<mpq_class> c(static_cast<std::size_t>(n * n));
    const auto un = static_cast<std::size_t>(n);
    std::size_t k = 0;
    for (auto _ : st) {
        const auto& a = q[k].first;
        const auto& b = q[k].second;
        for (std::size_t i = 0; i < un; ++i)
            for (std::size_t j = 0; j < un; ++j) {
                mpq_class& s = c[i * un + j];
                s = 0;
                for (std::size_t m = 0; m < un; ++m) s += a[i * un + m] * b[m * un + j];
            }
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
        k = (k + 1) % q.size();
    }
}

#endif

#ifdef RATMAT_BENCH_FLINT

void bm_invm_flint(benchmark::State& st, const std::vector<square>& pool, int n) {
    if (pool.empty()) {
        st.SkipWithError("no invertible matrix drawn");
        return;
    }
    std::vector<fmpq_mat_struct> mats(pool.size());
    for (std::size_t k = 0; k < pool.size(); ++k) {
        fmpq_mat_init(&mats[k], n, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < n; ++c) {
                const std::size_t at = static_cast<std::size_t>(2 * (i * n + c));
                fmpq_set_si(fmpq_mat_entry(&mats[k], i, c), static_cast<slong>(pool[k][at]),
                            static_cast<ulong>(pool[k][at + 1]));
            }
    }
    fmpq_mat_t inverse;
    fmpq_mat_init(inverse, n, n);
    std::size_t k = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(fmpq_mat_inv(inverse, &mats[k]));
        benchmark::ClobberMemory();
        k = (k + 1) % mats.size();
    }
    fmpq_mat_clear(inverse);
    for (auto& m : mats) fmpq_mat_clear(&m);
}

#endif

// ---- summary ----------------------------------------------------------------

// Collects the median (or the single run) of every benchmark, to pair each
// "<key>/ours" with its "<key>/<reference>" after the run.
class summary_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            if (run.iterations == 0) continue;
            times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void print_summary() const {
        std::vector<std::string> lines;
        for (const auto& [name, ours] : times_) {
            const auto slash = name.rfind('/');
            if (slash == std::string::npos || name.substr(slash + 1) != "ours") continue;
            const std::string key = name.substr(0, slash);
            for (const auto& [other, reference] : times_) {
                if (other.rfind(key + "/", 0) != 0 || other == name) continue;
                if (other.find('/', key.size() + 1) != std::string::npos) continue;
                char line[200];
                std::snprintf(line, sizeof line, "%-24s %12.1f ns  %-6s %12.1f ns  ratio %6.2f",
                              key.c_str(), ours, other.substr(key.size() + 1).c_str(), reference,
                              ours / reference);
                lines.emplace_back(line);
            }
        }
        std::cout << "\nSummary: CPU time per call, ours against the reference on the same operands"
                     " (median of the repetitions)\n";
        for (const auto& l : lines) std::cout << l << '\n';
#ifndef RATMAT_BENCH_FLINT
        std::cout << "FLINT not found: inverse comparison skipped\n";
#endif
#ifndef RATMAT_BENCH_GMP
        std::cout << "GMP not found: product and sum comparison skipped\n";
#endif
    }

private:
    std::map<std::string, double> times_;
};

bool has_flag(const std::vector<char*>& args, const char* flag) {
    const std::size_t len = std::strlen(flag);
    for (const char* a : args)
        if (std::strncmp(a, flag, len) == 0) return true;
    return false;
}

void register_all(bool default_min_time) {
    std::vector<benchmark::internal::Benchmark*> all;
    all.push_back(benchmark::RegisterBenchmark("reducef/small/ours", bm_reducef, small_pairs()));
    all.push_back(benchmark::RegisterBenchmark("reducef/table_walk/ours", bm_reducef, table_walk_pairs(false)));
    all.push_back(
        benchmark::RegisterBenchmark("reducef/large_common/ours", bm_reducef, table_walk_pairs(true)));
    all.push_back(benchmark::RegisterBenchmark("addf/ours", bm_addf));
#ifdef RATMAT_BENCH_GMP
    all.push_back(benchmark::RegisterBenchmark("reducef/small/gmp", bm_reducef_gmp, small_pairs()));
    all.push_back(
        benchmark::RegisterBenchmark("reducef/table_walk/gmp", bm_reducef_gmp, table_walk_pairs(false)));
    all.push_back(
        benchmark::RegisterBenchmark("reducef/large_common/gmp", bm_reducef_gmp, table_walk_pairs(true)));
    all.push_back(benchmark::RegisterBenchmark("addf/gmp", bm_addf_gmp));
#endif
    for (rule r : {rule::flppz, rule::flppq})
        for (int n = 2; n <= 5; ++n) {
            const std::string key = std::string("mulm/") + rule_name(r) + "/" + std::to_string(n);
            const product_operands pool = product_pool(r, n);
            all.push_back(benchmark::RegisterBenchmark((key + "/ours").c_str(), bm_mulm, pool, n));
#ifdef RATMAT_BENCH_GMP
            all.push_back(benchmark::RegisterBenchmark((key + "/gmp").c_str(), bm_mulm_gmp, pool, n));
#endif
        }
    for (rule r : {rule::flprcpz, rule::flprcpq})
        for (int n = 2; n <= 4; ++n) {
            const std::string key = std::string("invm/") + rule_name(r) + "/" + std::to_string(n);
            const std::vector<square> pool = inverse_pool(r, n);
            all.push_back(benchmark::RegisterBenchmark((key + "/ours").c_str(), bm_invm, pool, n));
#ifdef RATMAT_BENCH_FLINT
            all.push_back(benchmark::RegisterBenchmark((key + "/flint").c_str(), bm_invm_flint, pool, n));
#endif
        }
    for (auto* b : all) {
        b->Unit(benchmark::kNanosecond);
        if (default_min_time) b->MinTime(0.1);
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifndef RATMAT_BENCH_FLINT
    std::cout << "FLINT not found: inverse comparison skipped\n";
#endif
#ifndef RATMAT_BENCH_GMP
    std::cout << "GMP not found: product and sum comparison skipped\n";
#endif
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!has_flag(args, "--benchmark_repetitions")) {
        args.push_back(repetitions);
        if (!has_flag(args, "--benchmark_report_aggregates_only")) args.push_back(aggregates);
    }
    register_all(!has_flag(args, "--benchmark_min_time"));
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_summary();
    benchmark::Shutdown();
    return 0;
}
