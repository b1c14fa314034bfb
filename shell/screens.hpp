#pragma once
// The screens of a demonstration as its views receive them: the console,
// the handouts, the worksheets and the page each render the same calls.
//
// Mathematics is written in a small TeX: letters and digits, the operators
// + - = ( ) [ ] |, ^ and _ followed by one character or a {group},
// \frac{..}{..}, \to and \leftrightarrow; juxtaposition is a product. LaTeX
// and Markdown take it as it stands; the page turns it into MathML.

#include <cstddef>
#include <span>

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>

namespace shell {

// A matrix's label: as the console prints it (blanks, text, its line breaks)
// and the matrix it labels as mathematics ("A^T").
struct label {
    bool newline = false;  // a line break before the blanks
    int blanks = 0;
    const char* text = "";
    const char* maths = "";
    int matrix = -1;     // the identity's matrix it labels (its slot), or -1
    bool start = false;  // a matrix the identity starts from: an input, or one set to zero
};

// A name or a value as prose writes it: in the console's text and in maths.
struct term {
    const char* text = "";
    const char* maths = "";
};

// A few sentences of words and terms, built up in storage of its own: what a
// stop at a zero pivot means, or what a step of the working does.
class sentence {
public:
    struct piece {
        const char* text;
        const char* maths;  // nullptr for words
    };

    sentence() = default;
    sentence(const sentence&) = delete;  // its pieces point into its own storage
    sentence& operator=(const sentence&) = delete;

    sentence& words(const char* text);
    sentence& term(const char* text, const char* maths);
    sentence& term(const shell::term& t) { return term(t.text, t.maths); }
    // A value: n, or n/d in the text and \frac{n}{d} in maths.
    sentence& value(ratmat::fraction f);

    std::span<const piece> pieces() const { return {pieces_, count_}; }
    bool empty() const { return count_ == 0; }

private:
    const char* keep(const char* s);

    static constexpr std::size_t most_pieces = 32;
    char text_[2048] = {};
    std::size_t used_ = 0;
    piece pieces_[most_pieces] = {};
    std::size_t count_ = 0;
};

// One row operation of an elementary matrix, rows from 0: row target becomes
// factor times row source added to it, or, where target is source, factor
// times itself.
struct rowop {
    int target;
    int source;
    ratmat::fraction factor;  // as the elementary matrix stores it
};

// A screen of the working of an inverse: which inverse, and which step.
struct working {
    term of;     // the matrix inverted: "transpose(m)", "m^T"
    term found;  // its inverse: "inverse(transpose(m))", "(m^T)^{-1}"
};

class screens {
public:
    // Demonstration number (from 0) of the run begins.
    virtual void demonstration(int number) = 0;
    // A screen begins: one of the identity's (nullptr), or of the working of
    // an inverse.
    virtual void clear(const working* w) = 0;
    virtual void pause() = 0;  // between two screens
    virtual void kline(ratmat::fraction k) = 0;  // the value of k and its label
    virtual void label(const shell::label& l) = 0;  // before the computation of the matrix
    virtual void show(const ratmat::rmatrix* m) = 0;  // after it
    // An n x 2n matrix whose halves are told apart: [X | I] and its kin.
    virtual void augmented(const ratmat::rmatrix* m) = 0;
    // Row operations taking before to after, labelled l.
    virtual void transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                            const ratmat::rmatrix* after) = 0;
    // A paragraph of the working.
    virtual void note(const sentence& s) = 0;
    // An inverse stops at a zero pivot: what that means, before the library's
    // message.
    virtual void stopping(const sentence& why) = 0;
    // Whether stopping writes anything. Where it does not and no working is
    // shown, an inverse needs no watch.
    virtual bool explainsstops() const = 0;

protected:
    ~screens() = default;
};

// Both views, each call to one and then the other.
class teescreens final : public screens {
public:
    teescreens(screens& first, screens& second) : a_(first), b_(second) {}
    void demonstration(int number) override { a_.demonstration(number), b_.demonstration(number); }
    void clear(const working* w) override { a_.clear(w), b_.clear(w); }
    void pause() override { b_.pause(), a_.pause(); }  // the second hears of a pause before the first waits
    void kline(ratmat::fraction k) override { a_.kline(k), b_.kline(k); }
    void label(const shell::label& l) override { a_.label(l), b_.label(l); }
    void show(const ratmat::rmatrix* m) override { a_.show(m), b_.show(m); }
    void augmented(const ratmat::rmatrix* m) override { a_.augmented(m), b_.augmented(m); }
    void transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                    const ratmat::rmatrix* after) override {
        a_.transition(ops, before, l, after), b_.transition(ops, before, l, after);
    }
    void note(const sentence& s) override { a_.note(s), b_.note(s); }
    void stopping(const sentence& why) override { a_.stopping(why), b_.stopping(why); }
    bool explainsstops() const override { return a_.explainsstops() || b_.explainsstops(); }

private:
    screens& a_;
    screens& b_;
};

}  // namespace shell
