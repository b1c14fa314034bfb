/*
 * Prints the help screen from the texts and measures in the program's heading and size rule.
 * showhelp assembles each piece in one text object, whose calls chain, and print writes the piece
 * out and empties the object for the next. Padding with blanks brings lines to fixed widths, and
 * the screen ends by waiting in pause.
 */
#include <shell/help.hpp>

#include <cstdio>
#include <cstring>

#include <shell/console.hpp>

namespace shell {

namespace {

const char credit[] = " ratmat: matrix identities with exact fractions";
const char note[] = " Free to copy and share.";

// One text of the screen, built up and then printed with one call.
class text {
public:
    // Takes a string whole or not at all: one that does not fit is dropped. The strict comparison
    // keeps a byte for the final null, so with 120 characters held, 7 more fit and 8 do not.
    text& put(const char* s) {
        const std::size_t n = std::strlen(s);
        if (n < sizeof buffer_ - length_) {
            std::memcpy(buffer_ + length_, s, n);
            length_ += n;
        }
        return *this;
    }
    text& blanks(int n) {
        for (; n > 0 && length_ + 1 < sizeof buffer_; --n) buffer_[length_++] = ' ';
        return *this;
    }
    // Blanks up to width characters after the last line break.
    text& pad(int width) {
        // Only the current line counts: "\n" and 10 characters padded to 50 get 40 blanks. A line
        // already wider gives a negative count, which adds nothing.
        std::size_t start = length_;
        while (start > 0 && buffer_[start - 1] != '\n') --start;
        return blanks(width - static_cast<int>(length_ - start));
    }
    void print() {
        buffer_[length_] = '\0';
        std::fputs(buffer_, stdout);
        length_ = 0;
    }

private:
    char buffer_[128];
    std::size_t length_ = 0;
};

void example_line(text& t, const program& p, int i) {
    const sizerule& rule = *p.size;
    const example& e = rule.examples[i];
    t.put("\n");
    // An unused example still prints a blank line, so the screen keeps its height.
    if (e.args == nullptr) {
        t.blanks(50).print();
        return;
    }
    // The 5 extra blanks are the width of "ex : ", which lines later examples up under the first.
    t.blanks(i == 0 ? rule.indent : rule.indent + 5).put(i == 0 ? "ex : " : "");
    t.put("\"").put(p.name).put(".exe ").put(e.args).put("\" -> ");
    t.put(rule.shape_prefix).put(e.shape).pad(48).print();
}

}  // namespace

int showhelp(const program& p) {
    const heading& h = p.demo->help;
    const sizerule& rule = *p.size;
    text t;
    t.put("\n").put(credit).put("\n").print();
    t.put("\n").blanks(50).print();
    t.put("\n").blanks(h.indent).put(h.title).pad(50).print();
    t.put("\n").blanks(h.indent);
    for (int i = 0; i < h.stars; ++i) t.put("*");
    t.blanks(h.trailing).put("\n").print();
    t.put("\n The size of ").put(p.demo->sized).put(" ").put(rule.range).pad(48).put("\n").print();
    t.put("\n").blanks(rule.indent).put("ex : \"").put(p.name).put(".exe\"").pad(46).put("\n").print();
    t.put("\n You can choose the size :").blanks(22).put("\n").print();
    // Four entries are read whatever the rule, so examples needs four, with null args in the
    // unused ones.
    for (int i = 0; i < 4; ++i) example_line(t, p, i);
    if (rule.spaced_note)
        t.put("\n\n").blanks(48).print();
    else
        t.put("\n").blanks(50).print();
    t.put("\n").put(note).pad(50).print();
    t.put("\n").blanks(50).print();
    t.put("\n Press a key to continue").blanks(26).print();
    t.put("\n").blanks(50).print();
    return pause(p);
}

}  // namespace shell
