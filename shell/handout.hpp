#pragma once
// Handouts: the demonstrations of a run written to standard output as a
// document, without the help screen, the clears and the pauses, reading
// nothing from standard input.
//
//   text      the screens as the console shows them, each clear replaced by
//             one separator line;
//   markdown  the identity in maths as the heading, a section per screen,
//             each labelled matrix display maths ($$ A^T = \begin{pmatrix}
//             ... $$), the sentences with their terms in $...$;
//   latex     a complete article (amsmath, graphicx) with the identity as
//             a displayed title, each screen a subsection whose labelled
//             matrices are boxes of display maths side by side, each
//             transition of the working an arrow under its row operations.
//
// Values are typeset by the rule of maths.hpp. Each begins with the identity
// and the command that shows the same demonstrations on the console.

#include <shell/consoleview.hpp>
#include <shell/program.hpp>
#include <shell/screens.hpp>

namespace shell {

enum class format { text, markdown, latex };

// The format a word names: text or txt, markdown or md, latex or tex.
bool formatnamed(const char* word, format& f);

class handout final : public screens {
public:
    handout(const program& p, format f, int demonstrations);

    // The title and the command that repeats the demonstrations.
    void begin(const char* command);
    // Before demonstration d, from 0.
    void demonstration(int d) override;

    void clear(const working* w) override;
    void pause() override {}
    void kline(ratmat::fraction k) override;
    void label(const shell::label& l) override;
    void show(const ratmat::rmatrix* m) override;
    void augmented(const ratmat::rmatrix* m) override;
    void transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                    const ratmat::rmatrix* after) override;
    void note(const sentence& s) override;
    void stopping(const sentence& why) override;
    bool explainsstops() const override { return true; }

    // The library's failure path, in place of its key and its exit: its
    // message, without the line that asks for a key, and the end of the
    // document.
    void stopped(const char* message);
    // The end of the document.
    void end();

    // A worksheet's parts, in the same formats: its title, a heading (an
    // exercise, or the answers on a page of their own), a paragraph, an
    // exercise's command, and a matrix it asks for, with room to write it
    // (an empty matrix of its shape in LaTeX, the shape in words otherwise).
    // The screens of a working then stand a level below the headings.
    void worksheettitle(int exercises);
    void heading(const char* text, int level, bool newpage);  // level 1 or 2
    void paragraph(const sentence& s);
    void command(const char* text);
    void asked(const char* text, const char* maths, int rows, int columns);

private:
    void begindisplay();
    void enddisplay();
    void enddisplays();  // ends the LaTeX screen's boxes
    void writenote();
    void labelled(const ratmat::rmatrix* m, bool augmented);

    const program& p_;
    format format_;
    int demonstrations_;
    int demonstration_ = 0;
    int screen_ = 0;
    int working_screen_ = 0;       // within the working of one inverse
    const char* working_of_ = nullptr;
    char why_[4096] = {};          // what a zero pivot means, written after the stop's message
    char note_[4096] = {};         // a paragraph of the working, written before what follows it
    char label_[640] = {};         // the maths of the label of the matrix to come
    bool displays_ = false;        // a LaTeX screen's boxes begun
    bool nested_ = false;          // a worksheet's: working screens under an exercise's heading
    consolescreens console_;  // the text format writes what the console does
};

}  // namespace shell
