#include <ratmat/matrix.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <ratmat/exact.hpp>

namespace ratmat {

namespace {
constexpr const char* entry_format(style s) {
    return s == style::fraction ? " %6.0lf/%-6.0lf" : " %6.0lf";
}

// The text "%.0f" gives a whole double below 2^63 (its exact digits, and a
// sign for any negative value, -0 included), written at out; its length, or
// 0 for any other value, which is left to printf.
int whole_text(double x, char* out) {
    if (!detail::whole(x)) return 0;
    const auto v = static_cast<std::int64_t>(x);
    std::uint64_t digits = v < 0 ? -static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    int length = 0;
    if (std::signbit(x)) out[length++] = '-';
    while (count > 0) out[length++] = reversed[--count];
    return length;
}

// The text of the rows, gathered before it is written; entries printf must
// format go straight to it, in their place. (No destructor: printm needs no
// unwinding support.)
class row_text {
public:
    void put(char c) { text_[length_++] = c; }

    // A member in a field of 6: right-aligned (printf's "%6.0lf") or left-aligned ("%-6.0lf").
    void field(const char* digits, int count, bool left) {
        if (!left)
            for (int pad = count; pad < 6; ++pad) put(' ');
        for (int k = 0; k < count; ++k) put(digits[k]);
        if (left)
            for (int pad = count; pad < 6; ++pad) put(' ');
    }

    // Room for one more entry of whole members.
    void make_room() {
        if (length_ > capacity - 64) flush();
    }

    void flush() {
        if (length_ > 0) std::fwrite(text_, 1, static_cast<std::size_t>(length_), stdout);
        length_ = 0;
    }

private:
    static constexpr int capacity = 512;
    char text_[capacity];
    int length_ = 0;
};

}  // namespace

template <style S>
void printm(const rmatrix* m) {
    row_text text;
    char numerator[24], denominator[24];
    for (int i = 0; i < m->rows; ++i) {
        text.put('\n');
        const double* row = m->data + static_cast<std::ptrdiff_t>(i) * m->width;
        for (int j = 0; j < m->width; j += 2) {
            text.make_room();
            const int n = whole_text(row[j], numerator);
            const int d = S == style::fraction ? whole_text(row[j + 1], denominator) : 1;
            if (n == 0 || d == 0) {
                text.flush();
                if constexpr (S == style::fraction)
                    std::printf(entry_format(S), row[j], row[j + 1]);
                else
                    std::printf(entry_format(S), row[j]);
                continue;
            }
            text.put(' ');
            text.field(numerator, n, false);
            if constexpr (S == style::fraction) {
                text.put('/');
                text.field(denominator, d, true);
            }
        }
    }
    text.put('\n');
    text.flush();
}

template void printm<style::integer>(const rmatrix*);
template void printm<style::fraction>(const rmatrix*);

void clearscreen() {
    std::printf("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
}

}  // namespace ratmat
