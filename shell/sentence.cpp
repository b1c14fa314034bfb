#include <shell/screens.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <shell/maths.hpp>

namespace shell {

// A text kept in the sentence's own storage; what does not fit is cut.
const char* sentence::keep(const char* s) {
    const std::size_t room = sizeof text_ - used_;
    if (room == 0) return "";
    char* at = text_ + used_;
    const std::size_t n = std::min(std::strlen(s), room - 1);
    std::memcpy(at, s, n);
    at[n] = '\0';
    used_ += n + 1;
    return at;
}

sentence& sentence::words(const char* text) {
    if (count_ < most_pieces) pieces_[count_++] = {keep(text), nullptr};
    return *this;
}

sentence& sentence::term(const char* text, const char* maths) {
    if (count_ < most_pieces) {
        const char* t = keep(text);
        pieces_[count_++] = {t, keep(maths)};
    }
    return *this;
}

sentence& sentence::value(ratmat::fraction f) {
    // In words n/d, or n over 1; in maths by the one typeset rule.
    char text[700];
    char maths[720];
    if (f.denominator == 1)
        std::snprintf(text, sizeof text, "%.0f", f.numerator);
    else
        std::snprintf(text, sizeof text, "%.0f/%.0f", f.numerator, f.denominator);
    texvalue(f, ratmat::style::fraction, maths, sizeof maths);
    return term(text, maths);
}

}  // namespace shell
