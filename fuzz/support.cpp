/*
 * Turns a fuzzer's bytes into operands, runs library code with captured streams, and supplies
 * exact results to compare with. The bytes methods draw the operands, guarded swaps the standard
 * streams and sets a jump point around one call, and the functions after it check what came back
 * or abort with a message. The jump point, the exit status and the chosen time are globals shared
 * with the two wrappers, so guarded calls must not nest or overlap, and set_time has to come
 * before the call that reads the time.
 */
#include "support.hpp"

#include <csetjmp>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// The fuzz targets are linked with --wrap=exit and --wrap=time: inside a
// guarded call, exit jumps back to the caller with its status, and time()
// gives the calendar time the target chose. Outside, both are the C library's.
extern "C" {
[[noreturn]] void __real_exit(int status);
time_t __real_time(time_t* when);
[[noreturn]] void __wrap_exit(int status);
time_t __wrap_time(time_t* when);
}

namespace fuzz {

namespace {

std::jmp_buf* active = nullptr;
int exit_status = 0;
long fixed_time = 0;

}  // namespace

}  // namespace fuzz

extern "C" void __wrap_exit(int status) {
    if (fuzz::active != nullptr) {
        // Passed through a global because longjmp turns a value of 0 into 1, so setjmp's result
        // could not tell exit(0) from exit(1).
        fuzz::exit_status = status;
        std::longjmp(*fuzz::active, 1);
    }
    __real_exit(status);
}

extern "C" time_t __wrap_time(time_t* when) {
    if (fuzz::active == nullptr) return __real_time(when);
    const auto now = static_cast<time_t>(fuzz::fixed_time);
    if (when != nullptr) *when = now;
    return now;
}

namespace fuzz {

std::uint8_t bytes::byte() { return used_ < size_ ? data_[used_++] : 0; }

// The first byte is the lowest: 01 02 gives 0x0201, or 513. n must be at most 8, since a shift by
// 64 is undefined.
std::uint64_t bytes::word(int n) {
    std::uint64_t w = 0;
    for (int i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return w;
}

// A view into the caller's buffer, not a copy, so it lives only as long as that buffer.
std::string_view bytes::rest() {
    std::string_view r(reinterpret_cast<const char*>(data_) + used_, size_ - used_);
    used_ = size_;
    return r;
}

// The top bit of shape is the sign and shape % 12 the case: 8 gives 0, while 128, also case 8,
// gives -0.
double bytes::whole() {
    const std::uint8_t shape = byte();
    const bool negative = (shape & 0x80) != 0;
    double v = 0;
    switch (shape % 12) {
    case 0: v = byte() % 16; break;
    case 1: v = byte(); break;
    case 2: v = static_cast<double>(word(2)); break;
    case 3: v = static_cast<double>(word(4)); break;
    case 4: v = static_cast<double>(word(7) & ((std::uint64_t{1} << 53) - 1)); break;
    case 5: v = exact_limit - static_cast<double>(byte() % 4); break;  // 2^53 - 3 .. 2^53
    case 6: {  // a product of the table's primes
        v = 1;
        const auto& p = table_primes();
        // Stopping short of 2^53 keeps the product exact: three factors of 9973 fit, a fourth
        // would reach about 9.89e15 and is dropped.
        for (int k = byte() % 6; k > 0; --k) {
            const double next = v * p[word(2) % p.size()];
            if (next >= exact_limit) break;
            v = next;
        }
        break;
    }
    case 7: {  // a multiple of a prime beyond the table
        static constexpr double beyond[] = {10007, 10009, 65537, 999983, 2147483647, 4294967291};
        // The + 1 makes the factor 1 to 65536, so the product is never zero and stays below 2^48,
        // exact in a double.
        v = beyond[byte() % 6] * static_cast<double>(word(2) + 1);
        break;
    }
    case 8: v = 0; break;
    case 9: {  // whole, from 2^53 up to below 2^63
        const double mantissa = static_cast<double>(word(7) & ((std::uint64_t{1} << 53) - 1));
        v = std::ldexp(mantissa, byte() % 11);
        break;
    }
    case 10: v = std::ldexp(1.0, byte() % 63); break;
    default: v = 1; break;
    }
    return negative ? -v : v;
}

double bytes::nonzero_whole() {
    const double v = whole();
    return v == 0 ? 1 : v;
}

double bytes::any() {
    switch (byte() % 8) {
    case 0: return std::nan("");
    case 1: return byte() % 2 ? INFINITY : -INFINITY;
    case 2: return (static_cast<double>(word(3)) + 0.5) * (byte() % 2 ? 1 : -1);
    case 3: return std::ldexp(static_cast<double>(word(7) & ((std::uint64_t{1} << 53) - 1)), byte());
    case 4: return whole();
    default: {
        const std::uint64_t bits = word(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    }
}

outcome guarded(void (*call)(void*), void* context, const streams& io) {
    outcome r;
    char* out_text = nullptr;
    std::size_t out_size = 0;
    char* err_text = nullptr;
    std::size_t err_size = 0;
    FILE* const saved_in = stdin;
    FILE* const saved_out = stdout;
    FILE* const saved_err = stderr;
    // POSIX lets fmemopen refuse a length of zero, so empty input comes from /dev/null.
    FILE* in = io.input.empty()
                   ? std::fopen("/dev/null", "r")
                   : fmemopen(const_cast<char*>(io.input.data()), io.input.size(), "r");
    FILE* out = io.full_output ? std::fopen("/dev/full", "w") : open_memstream(&out_text, &out_size);
    FILE* err = open_memstream(&err_text, &err_size);
    // Checked before the swap below, so the message still goes to the real standard error.
    if (in == nullptr || out == nullptr || err == nullptr) fault("cannot redirect the standard streams");
    stdin = in;
    stdout = out;
    stderr = err;

    std::jmp_buf here;
    active = &here;
    // The saved streams are set before setjmp and not changed after it, so they keep their values
    // when exit jumps back here.
    if (setjmp(here) == 0) {
        call(context);
    } else {
        r.exited = true;
        r.status = exit_status;
    }
    // Cleared at once: a later exit would otherwise jump into a frame that has returned.
    active = nullptr;

    // The position has to be read while the stream is open.
    r.consumed = std::ftell(in);
    stdin = saved_in;
    stdout = saved_out;
    stderr = saved_err;
    std::fclose(in);
    // Closing flushes a memory stream and settles its text and size, so both are read only
    // afterwards. With /dev/full out_text stays null.
    std::fclose(out);
    std::fclose(err);
    if (out_text != nullptr) r.out.assign(out_text, out_size);
    r.err.assign(err_text, err_size);
    std::free(out_text);
    std::free(err_text);
    return r;
}

void set_time(long seconds) { fixed_time = seconds; }

// Call it outside a guarded call: inside one, stderr is the captured stream and the message would
// be lost in the abort.
void fault(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("\nFAULT: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputs("\n", stderr);
    va_end(args);
    std::abort();
}

const std::vector<unsigned>& table_primes() {
    static const std::vector<unsigned> table = [] {
        std::vector<bool> composite(10000, false);
        std::vector<unsigned> p;
        for (unsigned i = 2; i < 10000; ++i) {
            if (composite[i]) continue;
            p.push_back(i);
            // Smaller multiples of i are already crossed out by smaller primes, and 9973 squared
            // still fits a 32-bit unsigned.
            for (unsigned j = i * i; j < 10000; j += i) composite[j] = true;
        }
        return p;
    }();
    return table;
}

// Unlike ==, this also accepts two NaNs, provided their bits agree.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool whole(double x) { return std::isfinite(x) && x == std::trunc(x); }

mpz_class integer(double x) {
    mpz_class z;
    mpz_set_d(z.get_mpz_t(), x);
    return z;
}

mpq_class value(double n, double d) {
    mpq_class q(integer(n), integer(d));
    // GMP compares rationals correctly only in canonical form, so 6/4 must become 3/2 first.
    q.canonicalize();
    return q;
}

// A prime is tried again until it fails, which removes repeated factors. 12/-18 goes to 6/-9 by 2,
// then to 2/-3 by 3, stops because 2 is below 3, and ends as -2/3.
ratmat::fraction literal_reducef(double n, double d) {
    if (n == d) return {1.0, 1.0};
    // The table has 9973 a second time at its end.
    const auto& table = table_primes();
    for (std::size_t i = 0; i <= table.size();) {
        const double p = i < table.size() ? table[i] : table.back();
        const bool divides = std::fmod(n, p) == 0 && std::fmod(d, p) == 0;
        if (std::fabs(n) < p || std::fabs(d) < p) break;
        if (divides) {
            n /= p;
            d /= p;
        } else {
            ++i;
        }
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0) d = 1;
    return {n, d};
}

// An mpz_class has no negative zero, so neg0 and dneg0 carry the signs of zero members. With n =
// 0, d = -5 and neg0 false, the sign change flips neg0 and the result is -0/1.
expected exact_normal(mpz_class n, mpz_class d, bool neg0, bool dneg0) {
    if (n == d) return {false, 1.0, 1.0};
    // The walk divides only common factors: with none it changes nothing.
    if (n != 0 && d != 0 && gcd(n, d) != 1) {
        const auto& table = table_primes();
        for (std::size_t i = 0; i <= table.size();) {
            const unsigned long p = i < table.size() ? table[i] : table.back();
            const bool divides = mpz_divisible_ui_p(n.get_mpz_t(), p) && mpz_divisible_ui_p(d.get_mpz_t(), p);
            if (mpz_cmpabs_ui(n.get_mpz_t(), p) < 0 || mpz_cmpabs_ui(d.get_mpz_t(), p) < 0) break;
            if (divides) {
                n /= p;
                d /= p;
            } else {
                ++i;
            }
        }
        // A common factor beyond the table, such as 10007, stays while both members fit a double;
        // only otherwise is the full gcd taken out.
        if (!held(n) || !held(d)) {
            const mpz_class g = gcd(n, d);
            n /= g;
            d /= g;
        }
    }
    if (d < 0) {
        n = -n;
        d = -d;
        neg0 = !neg0;
    }
    // Tested before held, so zero over an oversized denominator is still 0/1.
    if (n == 0) return {false, neg0 ? -0.0 : 0.0, 1.0};
    if (!held(n) || !held(d)) return {true};
    if (d == 0) return {false, n.get_d(), dneg0 ? -0.0 : 0.0};
    return {false, n.get_d(), d.get_d()};
}

// A common factor beyond the table is allowed: 10007/20014 passes, 2/4 does not.
bool normal_form(double n, double d) {
    if (!whole(n) || !whole(d) || !(d > 0)) return false;
    if (n == 0) return d == 1;
    const mpz_class g = gcd(integer(n), integer(d));
    if (g == 1) return true;
    for (unsigned p : table_primes())
        if (mpz_divisible_ui_p(g.get_mpz_t(), p)) return false;
    return true;
}

// A double holds 53 bits between the highest and lowest set bit: 2^53 + 1 spans 54 and fails, 2^53
// + 2 spans 53 and passes. Zero goes first because it has no set bit to find.
bool held(const mpz_class& z) {
    if (z == 0) return true;
    const std::size_t bits = mpz_sizeinbase(z.get_mpz_t(), 2);
    return bits <= 1024 && bits - mpz_scan1(z.get_mpz_t(), 0) <= 53;
}

bool too_large(const mpq_class& q) { return !held(q.get_num()) || !held(q.get_den()); }

std::string too_large_text(std::string_view routine) {
    return "\n " + std::string(routine) + std::string(too_large_end);
}

std::string show(double n, double d) {
    char text[128];
    std::snprintf(text, sizeof text, "%.17g/%.17g", n, d);
    return text;
}

}  // namespace fuzz
