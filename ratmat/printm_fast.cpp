// printm writing whole members below 2^63 digit by digit, a row at a time.
//
// Precondition (printed, per member): a whole double below 2^63 in
// magnitude.
// Why it equals the reference: printf's "%.0f" of such a double is its exact
// digits, after a sign for any negative value (-0 included); the fields pad
// as "%6" and "%-6" pad. Other entries are printed by printf itself, in their
// place, after the text gathered so far.

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <ratmat/detail/exact.hpp>
#include <ratmat/detail/fast_routines.hpp>

namespace ratmat::fast {

namespace {

// The digits of x, written at out; their count.
int digits(double x, char* out) {
    std::uint64_t rest = detail::magnitude(static_cast<std::int64_t>(x));
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    int length = 0;
    if (std::signbit(x)) out[length++] = '-';
    while (count > 0) out[length++] = reversed[--count];
    return length;
}

// The text gathered before it is written. (No destructor: printm needs no
// unwinding support.)
class row_text {
public:
    void put(char c) { text_[length_++] = c; }

    // A member in a field of 6: right-aligned ("%6.0lf") or left-aligned ("%-6.0lf").
    void field(const char* text, int count, bool left) {
        if (!left)
            for (int pad = count; pad < 6; ++pad) put(' ');
        for (int k = 0; k < count; ++k) put(text[k]);
        if (left)
            for (int pad = count; pad < 6; ++pad) put(' ');
    }

    // Room for one more entry of whole members, or a newline.
    void make_room() {
        if (length_ > capacity - widest_entry) flush();
    }

    void flush() {
        if (length_ > 0) std::fwrite(text_, 1, static_cast<std::size_t>(length_), stdout);
        length_ = 0;
    }

private:
    // The widest entry of whole members below 2^63: a blank, a member of 19
    // digits and its sign, a slash and another such member.
    static constexpr int widest_entry = 1 + 20 + 1 + 20;
    // Measured on 5 x 5 matrices of the fraction style written to /dev/null:
    // 128 bytes took 8 % longer, 256 bytes 4 %, 2048 bytes as long.
    static constexpr int capacity = 512;
    char text_[capacity];
    int length_ = 0;
};

}  // namespace

bool printed(double x) { return detail::small_member(x); }

template <style S>
void printm(const rmatrix* m) {
    row_text text;
    char numerator[24], denominator[24];
    for (int i = 0; i < m->rows; ++i) {
        text.make_room();
        text.put('\n');
        for (int c = 0; c < m->width / 2; ++c) {
            text.make_room();
            const double* e = entryat(m, i, c);
            const bool whole_entry = printed(e[0]) && (S == style::integer || printed(e[1]));
            if (!whole_entry) {
                text.flush();
                if constexpr (S == style::fraction)
                    std::printf(" %6.0lf/%-6.0lf", e[0], e[1]);
                else
                    std::printf(" %6.0lf", e[0]);
                continue;
            }
            text.put(' ');
            text.field(numerator, digits(e[0], numerator), false);
            if constexpr (S == style::fraction) {
                text.put('/');
                text.field(denominator, digits(e[1], denominator), true);
            }
        }
    }
    text.make_room();
    text.put('\n');
    text.flush();
}

template void printm<style::integer>(const rmatrix*);
template void printm<style::fraction>(const rmatrix*);

}  // namespace ratmat::fast
