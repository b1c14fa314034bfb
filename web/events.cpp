/*
 * Turns each screen call into one JSON object, built in a single static buffer and handed to
 * ratmat_event once complete. Each eventscreens method makes an event, appends to it through
 * chained calls and the helpers for terms, values, matrices and sentences, and ends with send.
 * Every event writes from the start of the same buffer, so a second one must not be begun before
 * the first is sent, and the bytes passed to the receiver last only until the next event is built.
 */
#include <web/events.hpp>

#include <cstdio>
#include <cstring>

#include <shell/consoleview.hpp>
#include <shell/maths.hpp>

// The page's receiver of one event: length bytes of UTF-8 at text.
extern "C" void ratmat_event(const char* text, int length);

namespace web {

namespace {

// One event, built up, then handed over whole; one at a time.
char storage[1 << 16];

class event {
public:
    // Appends without escaping, so it is for JSON punctuation and text already in JSON form; free
    // text goes through string.
    event& raw(const char* s) {
        while (*s != '\0') put(*s++);
        return *this;
    }
    // A JSON string.
    event& string(const char* s) {
        put('"');
        for (; *s != '\0'; ++s) {
            // Unsigned, since where char is signed the bytes of a multibyte UTF-8 character would
            // be negative and pass for control characters below; as it is, they are copied
            // unchanged.
            const auto c = static_cast<unsigned char>(*s);
            if (c == '"' || c == '\\') {
                put('\\');
                put(*s);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                raw(escaped);
            } else {
                put(*s);
            }
        }
        put('"');
        return *this;
    }
    event& number(int n) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        return raw(text);
    }
    void send() {
        if (overflow_) return;  // never a part of an event
        // No terminator is stored, so the length alone marks the end.
        ratmat_event(text_, static_cast<int>(length_));
    }

private:
    void put(char c) {
        // Once the buffer is full length_ stops growing, so the flag stays set and send drops the
        // whole event.
        if (length_ + 1 < sizeof storage)
            text_[length_++] = c;
        else
            overflow_ = true;
    }
    char* text_ = storage;
    std::size_t length_ = 0;
    bool overflow_ = false;
};

void term(event& e, const char* text, const char* maths) {
    e.raw("{\"text\":").string(text).raw(",\"maths\":").string(maths).raw("}");
}

// A label, its text on one line without the blanks that align it.
void label(event& e, const shell::label& l) {
    char line[512];
    shell::oneline(l.text, line, sizeof line);
    term(e, line, l.maths);
}

void value(event& e, ratmat::fraction f, ratmat::style s) {
    const shell::typeset t = shell::typesetvalue(f, s);
    // Room for the longest double: "%.0f" of the largest gives 309 digits, and a sign may precede
    // them.
    char n[400], d[400];
    std::snprintf(n, sizeof n, "%.0f", f.numerator);
    std::snprintf(d, sizeof d, "%.0f", f.denominator);
    e.raw("{\"sign\":").string(t.negative ? "-" : "").raw(",\"numerator\":").string(t.numerator);
    // The stored members go as strings, so that an infinity or a NaN still leaves valid JSON.
    e.raw(",\"denominator\":").string(t.denominator).raw(",\"stored\":[").string(n).raw(",").string(d).raw("]}");
}

void matrix(event& e, const ratmat::rmatrix* m, ratmat::style s) {
    // The width counts doubles, two to a fraction: width 6 is 3 columns.
    const int columns = m->width / 2;
    e.raw("{\"rows\":").number(m->rows).raw(",\"columns\":").number(columns).raw(",\"entries\":[");
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Entries form one flat list, so the first of a later row needs a comma too; only (0,
            // 0) has none.
            if (r > 0 || c > 0) e.raw(",");
            value(e, ratmat::fractionat(m, r, c), s);
        }
    e.raw("]}");
}

void sentence(event& e, const shell::sentence& s) {
    e.raw("[");
    bool first = true;
    for (const shell::sentence::piece& piece : s.pieces()) {
        if (!first) e.raw(",");
        first = false;
        if (piece.maths != nullptr)
            term(e, piece.text, piece.maths);
        else
            e.raw("{\"text\":").string(piece.text).raw("}");
    }
    e.raw("]");
}

}  // namespace

void eventscreens::demonstration(int number) {
    event e;
    e.raw("{\"demonstration\":").number(number).raw("}").send();
}

void eventscreens::clear(const shell::working* w) {
    event e;
    e.raw("{\"clear\":");
    if (w == nullptr) {
        e.raw("null");
    } else {
        e.raw("{\"of\":");
        term(e, w->of.text, w->of.maths);
        e.raw(",\"found\":");
        term(e, w->found.text, w->found.maths);
        e.raw("}");
    }
    e.raw("}").send();
}

void eventscreens::pause() {
    event e;
    e.raw("{\"pause\":null}").send();
}

void eventscreens::kline(ratmat::fraction k) {
    event e;
    e.raw("{\"k\":");
    value(e, k, p_.display);
    e.raw("}").send();
}

void eventscreens::label(const shell::label& l) {
    event e;
    e.raw("{\"label\":");
    // Qualified because the member label hides the helper of the same name.
    web::label(e, l);
    e.raw("}").send();
}

void eventscreens::show(const ratmat::rmatrix* m) { matrixevent("matrix", m); }

void eventscreens::augmented(const ratmat::rmatrix* m) { matrixevent("augmented", m); }

void eventscreens::matrixevent(const char* kind, const ratmat::rmatrix* m) {
    event e;
    e.raw("{").string(kind).raw(":");
    matrix(e, m, p_.display);
    e.raw("}").send();
}

void eventscreens::transition(std::span<const shell::rowop> ops, const ratmat::rmatrix* before,
                              const shell::label& l, const ratmat::rmatrix* after) {
    event e;
    e.raw("{\"transition\":{\"ops\":[");
    // Reused for each operation; term copies both into the event before the next one overwrites
    // them.
    char text[1500], maths[1500];
    for (std::size_t i = 0; i < ops.size(); ++i) {
        shell::rowoptext(p_, ops[i], text, sizeof text);
        shell::texrowop(ops[i], p_.display, maths, sizeof maths);
        if (i > 0) e.raw(",");
        term(e, text, maths);
    }
    e.raw("],\"before\":");
    matrix(e, before, p_.display);
    e.raw(",\"label\":");
    web::label(e, l);
    e.raw(",\"after\":");
    matrix(e, after, p_.display);
    e.raw("}}").send();
}

void eventscreens::note(const shell::sentence& s) {
    event e;
    e.raw("{\"note\":");
    sentence(e, s);
    e.raw("}").send();
}

void eventscreens::stopping(const shell::sentence& why) {
    event e;
    e.raw("{\"stopping\":");
    sentence(e, why);
    e.raw("}").send();
}

}  // namespace web
