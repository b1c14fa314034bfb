#pragma once
// Text built up in place by printf formats, in storage of its own; what does
// not fit is cut.

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace shell {

template <std::size_t Size>
class textbuffer {
public:
    [[gnu::format(printf, 2, 3)]] textbuffer& put(const char* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        const int n = std::vsnprintf(text_ + length_, Size - length_, format, arguments);
        va_end(arguments);
        if (n > 0) length_ = std::min(length_ + static_cast<std::size_t>(n), Size - 1);
        return *this;
    }
    const char* text() const { return text_; }
    std::size_t length() const { return length_; }

private:
    char text_[Size] = {};
    std::size_t length_ = 0;
};

}  // namespace shell
