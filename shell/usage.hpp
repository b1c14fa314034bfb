#pragma once
// Messages on standard error in the GNU form: "NAME: " and one line; a usage
// error adds the line that points to --help. A word the user typed is
// quoted as coreutils quotes it, so that no byte of it can break the line or
// reach a terminal as a control sequence:
//
//   'a\nb'  'it\'s'  'A=\033[2J'  'x\\y'  '\342\210\222'

#include <cstddef>

#include <shell/program.hpp>

namespace shell {

// A word of the user's, as a message quotes it.
struct quoted {
    explicit quoted(const char* word);
    quoted(const char* begin, const char* end);
    const char* text;
    std::size_t length;
};

// One line on standard error, built up in parts: plain text, numbers and
// quoted words.
class message {
public:
    explicit message(const program& p);  // "NAME: "
    message(const message&) = delete;
    message& operator=(const message&) = delete;

    message& operator<<(const char* text);
    message& operator<<(int n);
    message& operator<<(quoted word);

    void end();       // the line's end
    void endusage();  // the line's end, then "Try 'NAME --help' for more information."

private:
    void put(const char* text, std::size_t length);
    void flush();

    const program& p_;
    char buffer_[256];
    std::size_t used_ = 0;
};

// "NAME: " and the parts, one line on standard error.
template <class... Parts>
void notice(const program& p, const Parts&... parts) {
    message m(p);
    (m << ... << parts);
    m.end();
}

// A usage error: the line, then the one that points to --help.
template <class... Parts>
void usageerror(const program& p, const Parts&... parts) {
    message m(p);
    (m << ... << parts);
    m.endusage();
}

}  // namespace shell
