#pragma once
// What the fuzz targets share: reading operands from the fuzzer's bytes,
// running library code that may end the process, and the checks of results
// (GMP for values; the models are the oracle's).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gmpxx.h>

#include <ratmat/ratmat.hpp>

#include <oracle/primes.hpp>
#include <oracle/texts.hpp>
#include <oracle/walk.hpp>

namespace fuzz {

// Every whole number below this magnitude is held exactly by a double.
inline constexpr double exact_limit = 0x1p53;

// The fuzzer's bytes, read from the front; zeros once they run out.
class bytes {
public:
    bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte();
    // n bytes, little-endian.
    std::uint64_t word(int n);
    std::size_t left() const { return size_ - used_; }
    std::string_view rest();

    // A whole member below 2^63 in magnitude (the 128-bit domain), drawn in
    // shapes that reach the interesting cases: small values, values at and
    // near 2^53, products of the table's primes, multiples of primes beyond
    // the table, signed zeros.
    double whole();
    // A nonzero whole member of the same shapes.
    double nonzero_whole();
    // Any double at all: bit patterns, NaN, infinities, non-whole values.
    double any();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

// What a call that may take a failure path did.
struct outcome {
    bool exited = false;  // it called exit
    int status = 0;       // the exit status, when it did
    std::string out;      // what it wrote to standard output
    std::string err;      // what it wrote to standard error
    long consumed = 0;    // characters it read from standard input
};

struct streams {
    std::string_view input;    // standard input; empty input ends at once
    bool full_output = false;  // standard output cannot be written
};

// Runs call(context) with standard input and output redirected; a call of
// exit inside it returns here with the status instead of ending the fuzzer.
outcome guarded(void (*call)(void*), void* context, const streams& io = {});

template <class F>
outcome guarded(F&& f, const streams& io = {}) {
    return guarded([](void* c) { (*static_cast<F*>(c))(); }, &f, io);
}

// The fixed calendar time that time() returns inside a guarded call.
void set_time(long seconds);

// Reports a fault with the operands that showed it, and aborts.
[[noreturn]] void fault(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool same(double a, double b);  // bit for bit, so 0 and -0 differ
bool whole(double x);           // a whole, finite double
mpz_class integer(double x);    // exact, for whole x
mpq_class value(double n, double d);  // exact, for whole n and d, d nonzero

// reducef's rules taken literally, in doubles.
inline ratmat::fraction literal_reducef(double n, double d) {
    const oracle::pair walked = oracle::walk(n, d);
    return {walked.numerator, walked.denominator};
}

// What a routine must store: the exact model's entry, or the failure where a
// member of it cannot be held.
struct expected {
    bool too_large = false;
    double n = 0;
    double d = 0;
};

// Lowest terms as far as the table reaches: positive denominator, zero as
// 0/1, no common prime factor up to 9973.
bool normal_form(double n, double d);


std::string show(double n, double d);

}  // namespace fuzz
