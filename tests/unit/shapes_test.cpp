// Every routine on matrices of any shape: each either runs, where its
// preconditions (stated here again, apart from the library) hold, or ends
// through the failure path with a message naming it, where they do not; and
// whichever it does, it reads and writes nothing outside the storage its
// records describe. Each matrix's storage lies between guard zones that must
// keep their sentinels, and that the sanitizer build poisons, so that a read
// there stops the test too. The failure path ends in a stop that throws, so
// that every call runs in this process.

#include "support.hpp"

#include <ratmat/detail/layout.hpp>

#if defined(__SANITIZE_ADDRESS__)
#define RMTEST_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RMTEST_POISON 1
#endif
#endif
#ifdef RMTEST_POISON
#include <sanitizer/asan_interface.h>
#endif

#include <memory>
#include <random>
#include <sstream>

namespace {

using namespace rmtest;

// ---- guarded storage -------------------------------------------------------

constexpr std::size_t guard = 64;       // doubles on each side
constexpr double guard_value = -4321.0;

// Storage of a given number of doubles between two guard zones.
class guarded {
public:
    explicit guarded(std::size_t size) : size_(size), all_(size + 2 * guard, guard_value) {
        for (std::size_t i = 0; i < size; ++i) all_[guard + i] = 1;
#ifdef RMTEST_POISON
        ASAN_POISON_MEMORY_REGION(all_.data(), guard * sizeof(double));
        ASAN_POISON_MEMORY_REGION(all_.data() + guard + size, guard * sizeof(double));
#endif
    }
    ~guarded() {
#ifdef RMTEST_POISON
        ASAN_UNPOISON_MEMORY_REGION(all_.data(), all_.size() * sizeof(double));
#endif
    }
    guarded(const guarded&) = delete;
    guarded& operator=(const guarded&) = delete;

    double* data() { return all_.data() + guard; }
    std::size_t size() const { return size_; }
    bool intact() {
#ifdef RMTEST_POISON
        ASAN_UNPOISON_MEMORY_REGION(all_.data(), all_.size() * sizeof(double));
#endif
        bool kept = true;
        for (std::size_t i = 0; i < guard; ++i)
            kept = kept && same_bits(all_[i], guard_value) && same_bits(all_[guard + size_ + i], guard_value);
        return kept;
    }

private:
    std::size_t size_;
    std::vector<double> all_;
};

struct shape {
    int rows;
    int width;
};

std::size_t doubles(shape s) { return s.rows > 0 && s.width > 0 ? std::size_t(s.rows) * std::size_t(s.width) : 0; }

// The matrices of one call: each on guarded storage of its own, or, where
// asked, within the storage of an earlier one.
class call_matrices {
public:
    // On storage of its own, or with share, within that of an earlier
    // matrix that has room for it.
    void add(shape s, std::mt19937_64& gen, bool share) {
        const std::size_t need = doubles(s);
        if (share && !records_.empty()) {
            const std::size_t k = gen() % records_.size();
            guarded& host = *stores_[owner_[k]];
            if (host.size() >= need) {
                const std::size_t offset = gen() % (host.size() - need + 1);
                records_.push_back({s.rows, s.width, host.data() + offset});
                owner_.push_back(owner_[k]);
                return;
            }
        }
        stores_.push_back(std::make_unique<guarded>(need));
        // Entries over 1, the diagonal of a square matrix 2/1, so that most
        // square matrices invert without a zero pivot.
        double* d = stores_.back()->data();
        for (int r = 0; r < s.rows; ++r)
            for (int j = 0; j + 1 < s.width; j += 2) d[std::size_t(r * s.width + j)] = 2 * r == j ? 2 : (r + j) % 3;
        records_.push_back({s.rows, s.width, d});
        owner_.push_back(stores_.size() - 1);
    }
    rmatrix* operator[](std::size_t k) { return &records_[k]; }
    std::size_t count() const { return records_.size(); }
    bool intact() {
        for (const auto& s : stores_)
            if (!s->intact()) return false;
        return true;
    }

private:
    std::vector<std::unique_ptr<guarded>> stores_;
    std::vector<rmatrix> records_;
    std::vector<std::size_t> owner_;
};

// ---- the failure path as a throw ----------------------------------------------

struct stopped {
    std::string message;
};

[[noreturn]] void thrower(const char* message, const char*) { throw stopped{message}; }

// "" where the call returned, else the failure's message.
template <class Call>
std::string outcome_of(Call call) {
    ratmat::setfailurestop(thrower);
    std::string message;
    try {
        call();
    } catch (const stopped& s) {
        message = s.message;
    }
    ratmat::setfailurestop(nullptr);
    return message;
}

// The failures a call may meet on conforming matrices: a zero pivot, or a
// value too large (the entries are small, so it never is).
bool computing_failure(const std::string& message) {
    return message.starts_with("\n The value of pivot is 0.") ||
           message.ends_with("error - value too large for exact arithmetic");
}

// ---- the routines and their preconditions ----------------------------------

// The first rows of x and of y share storage.
bool share(const rmatrix* x, int x_rows, const rmatrix* y, int y_rows) {
    const auto end = [](const rmatrix* m, int rows) {
        return m->data + (rows > 0 && m->width > 0 ? std::ptrdiff_t(rows) * m->width : 0);
    };
    const std::less<const double*> before;
    return before(x->data, end(y, y_rows)) && before(y->data, end(x, x_rows));
}

bool square(const rmatrix* m, int n) { return m->rows == n && m->width == 2 * n; }

struct routine {
    const char* name;
    std::vector<int> widths_in_n;  // each matrix's columns in units of n (its shape as it conforms)
    bool may_share;                 // its matrices may share storage
    // Runs the routine on the matrices (rows for swaprows); the message that
    // a failed check of the routine's own begins with, and whether the
    // matrices conform, are given by precondition.
    std::function<void(call_matrices&, int, int)> run;
    std::function<bool(call_matrices&, int, int)> conforms;
    // A check that another routine makes inside this one, where it applies
    // (augm calls mid): its message, else nullptr.
    std::function<const char*(call_matrices&)> inner = [](call_matrices&) -> const char* { return nullptr; };
};

// The columns of m (entries wholly inside a row).
int cols(const rmatrix* m) { return m->width / 2; }

// The six matrices of a pass: all n x n, n the target's (the last) rows.
bool pass_conforms(call_matrices& x, int, int) {
    const int n = x[5]->rows;
    for (std::size_t k = 0; k < 6; ++k)
        if (n < 0 || !square(x[k], n)) return false;
    return true;
}

// The ten of an inverse: eight n x n and two n x 2n, n the source's rows,
// none sharing storage with another.
bool inverse_conforms(call_matrices& x, int, int) {
    const int n = x[0]->rows;
    for (std::size_t k = 0; k < 10; ++k) {
        const int width = (k < 8 ? 2 : 4) * n;
        if (n < 0 || x[k]->rows != n || x[k]->width != width) return false;
        for (std::size_t j = 0; j < k; ++j)
            if (share(x[k], n, x[j], n)) return false;
    }
    return true;
}

const std::vector<routine>& routines() {
    using m = call_matrices;
    static const std::vector<routine> all = {
        {"copym", {1, 1}, true, [](m& x, int, int) { ratmat::copym(x[0], x[1]); },
         [](m& x, int, int) { return x[0]->rows == x[1]->rows && x[1]->width >= x[0]->width; }},
        {"mid", {1}, false, [](m& x, int, int) { ratmat::mid(x[0]); },
         [](m& x, int, int) { return 2 * x[0]->rows == x[0]->width; }},
        {"zerom", {1}, false, [](m& x, int, int) { ratmat::zerom(x[0]); }, [](m&, int, int) { return true; }},
        {"swaprows", {1}, false, [](m& x, int a, int b) { ratmat::swaprows(x[0], a, b); },
         [](m& x, int a, int b) { return a >= 0 && a < x[0]->rows && b >= 0 && b < x[0]->rows; }},
        {"addm", {1, 1, 1}, true, [](m& x, int, int) { ratmat::addm(x[0], x[1], x[2]); },
         [](m& x, int, int) {
             return x[0]->rows == x[1]->rows && x[0]->width == x[1]->width && x[0]->rows == x[2]->rows &&
                    x[0]->width == x[2]->width;
         }},
        {"subm", {1, 1, 1}, true, [](m& x, int, int) { ratmat::subm(x[0], x[1], x[2]); },
         [](m& x, int, int) {
             return x[0]->rows == x[1]->rows && x[0]->width == x[1]->width && x[0]->rows == x[2]->rows &&
                    x[0]->width == x[2]->width;
         }},
        {"smulm", {1, 1}, true, [](m& x, int, int) { ratmat::smulm(-2, 3, x[0], x[1]); },
         [](m& x, int, int) { return x[1]->rows >= x[0]->rows && cols(x[1]) >= cols(x[0]); }},
        {"mulm", {1, 1, 1}, true, [](m& x, int, int) { ratmat::mulm(x[0], x[1], x[2]); },
         [](m& x, int, int) {
             const int rows = x[0]->rows, inner = cols(x[0]);
             return inner <= x[1]->rows && x[2]->rows >= rows && cols(x[2]) >= cols(x[1]) &&
                    !share(x[2], rows, x[0], rows) && !share(x[2], rows, x[1], inner);
         }},
        {"transpose", {1, 1}, false, [](m& x, int, int) { ratmat::transpose(x[0], x[1]); },
         [](m& x, int, int) { return x[1]->rows * 2 == x[0]->width && x[0]->rows * 2 == x[1]->width; }},
        {"augm", {1, 1, 2}, false, [](m& x, int, int) { ratmat::augm(x[0], x[1], x[2]); },
         [](m& x, int, int) {
             const int n = x[0]->rows;
             return cols(x[0]) >= n && x[1]->rows >= n && x[2]->rows >= n && cols(x[2]) >= 2 * n;
         },
         [](m& x) { return 2 * x[1]->rows != x[1]->width ? "\n mid() error - matrix must be square" : nullptr; }},
        {"rhalfm", {2, 1}, false, [](m& x, int, int) { ratmat::rhalfm(x[0], x[1]); },
         [](m& x, int, int) {
             const int n = x[0]->rows;
             return cols(x[0]) >= 2 * n && x[1]->rows >= n && cols(x[1]) >= n;
         }},
        {"elimdown", {1, 1, 1, 1, 1, 1}, true,
         [](m& x, int, int) { ratmat::elimdown(x[0], x[1], x[2], x[3], x[4], x[5]); },
         pass_conforms},
        {"elimup", {1, 1, 1, 1, 1, 1}, true,
         [](m& x, int, int) { ratmat::elimup(x[0], x[1], x[2], x[3], x[4], x[5]); },
         pass_conforms},
        {"invm", {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}, true,
         [](m& x, int, int) { ratmat::invm(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9]); },
         inverse_conforms},
        {"invmsteps", {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}, true,
         [](m& x, int, int) {
             ratmat::invmsteps(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9],
                               [](const ratmat::invstep&, void*) {}, nullptr);
         },
         inverse_conforms},
        {"detm", {1, 1}, true, [](m& x, int, int) { ratmat::detm(x[0], x[1]); },
         [](m& x, int, int) {
             const int n = x[0]->rows;
             return 2 * n == x[0]->width && x[1]->rows == n && x[1]->width == x[0]->width &&
                    !(n > 0 && share(x[0], n, x[1], n));
         }},
        {"printm", {1}, false,
         [](m& x, int style, int) {
             capture_stdout([&] {
                 if (style % 2 == 0)
                     ratmat::printm<ratmat::style::integer>(x[0]);
                 else
                     ratmat::printm<ratmat::style::fraction>(x[0]);
             });
         },
         [](m&, int, int) { return true; }},
    };
    return all;
}

// A shape near the conforming one, rows n and cols columns: one time in
// every odd, a row more or less, a column more or less, an odd width, or
// counts of any kind (negative ones too).
shape near(std::mt19937_64& gen, int n, int cols, unsigned odd) {
    shape s{n, 2 * cols};
    if (gen() % odd != 0) return s;
    switch (gen() % 4) {
        case 0: s.rows += gen() % 2 ? 1 : -1; break;
        case 1: s.width += gen() % 2 ? 2 : -2; break;
        case 2: s.width += gen() % 2 ? 1 : -1; break;
        default: s = {static_cast<int>(gen() % 5) - 1, static_cast<int>(gen() % 11) - 2}; break;
    }
    return s;
}

TEST(Shapes, EveryRoutineRunsOrRefusesAndStaysInItsStorage) {
    std::mt19937_64 gen(0x5a9e5);
    for (const routine& r : routines()) {
        int ran = 0, refused = 0;
        for (int trial = 0; trial < 400; ++trial) {
            const int n = static_cast<int>(gen() % 4);
            call_matrices x;
            // About half the calls conform in their shapes; a third of the
            // others put one matrix on another's storage.
            const auto count = static_cast<unsigned>(r.widths_in_n.size());
            const std::size_t shared = r.may_share && gen() % 3 == 0 ? 1 + gen() % count : count;
            for (std::size_t k = 0; k < count; ++k)
                x.add(near(gen, n, r.widths_in_n[k] * n, 2 * count), gen, k == shared);
            const int a = static_cast<int>(gen() % 6) - 1, b = static_cast<int>(gen() % 6) - 1;
            std::ostringstream call;
            call << r.name;
            for (std::size_t k = 0; k < x.count(); ++k) call << " " << x[k]->rows << "x" << x[k]->width;
            call << " (" << a << ", " << b << ")";
            SCOPED_TRACE(call.str());
            const bool conforms = r.conforms(x, a, b);
            const char* inner = conforms ? r.inner(x) : nullptr;
            const std::string message = outcome_of([&] { r.run(x, a, b); });
            ASSERT_TRUE(x.intact()) << "wrote outside its storage";
            const std::string own = "\n " + std::string(r.name) + "() error - ";
            if (!conforms) {
                EXPECT_TRUE(message.starts_with(own)) << "ran on matrices it must refuse: \"" << message << "\"";
                ++refused;
            } else if (inner != nullptr) {
                EXPECT_EQ(message, inner);
            } else {
                EXPECT_TRUE(message.empty() || computing_failure(message)) << "refused: \"" << message << "\"";
                ++ran;
            }
        }
        // Both sides of every precondition were met.
        EXPECT_GT(ran, 20) << r.name;
        if (std::string(r.name) != "zerom" && std::string(r.name) != "printm") {
            EXPECT_GT(refused, 20) << r.name;
        }
    }
}

}  // namespace
