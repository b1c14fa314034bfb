#include <shell/usage.hpp>

#include <cstdio>
#include <cstring>

namespace shell {

quoted::quoted(const char* word) : text(word), length(std::strlen(word)) {}

quoted::quoted(const char* begin, const char* end) : text(begin), length(static_cast<std::size_t>(end - begin)) {}

message::message(const program& p) : p_(p) {
    *this << p.name << ": ";
}

message& message::operator<<(const char* text) {
    put(text, std::strlen(text));
    return *this;
}

message& message::operator<<(int n) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", n);
    put(digits, static_cast<std::size_t>(length));
    return *this;
}

// In single quotes; a backslash escapes the quote and itself, the C escapes
// name the usual control characters, and every other byte that is not
// printable ASCII is written as three octal digits, as in the C locale.
message& message::operator<<(quoted word) {
    put("'", 1);
    for (std::size_t i = 0; i < word.length; ++i) {
        const auto c = static_cast<unsigned char>(word.text[i]);
        const char* named = nullptr;
        switch (c) {
        case '\a': named = "\\a"; break;
        case '\b': named = "\\b"; break;
        case '\f': named = "\\f"; break;
        case '\n': named = "\\n"; break;
        case '\r': named = "\\r"; break;
        case '\t': named = "\\t"; break;
        case '\v': named = "\\v"; break;
        case '\\': named = "\\\\"; break;
        case '\'': named = "\\'"; break;
        default: break;
        }
        if (named != nullptr) {
            put(named, 2);
        } else if (c >= 0x20 && c < 0x7F) {
            put(word.text + i, 1);
        } else {
            const char octal[4] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                                   static_cast<char>('0' + (c & 7))};
            put(octal, 4);
        }
    }
    put("'", 1);
    return *this;
}

void message::end() {
    put("\n", 1);
    flush();
}

void message::endusage() {
    *this << "\nTry '" << p_.name << " --help' for more information.\n";
    flush();
}

void message::put(const char* text, std::size_t length) {
    while (length > 0) {
        if (used_ == sizeof buffer_) flush();
        const std::size_t n = length < sizeof buffer_ - used_ ? length : sizeof buffer_ - used_;
        std::memcpy(buffer_ + used_, text, n);
        used_ += n;
        text += n;
        length -= n;
    }
}

// Standard error is unbuffered: a line goes out in as few writes as fit.
void message::flush() {
    std::fwrite(buffer_, 1, used_, stderr);
    used_ = 0;
}

}  // namespace shell
