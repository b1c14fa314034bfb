#include <shell/handout.hpp>

#include <cstdio>
#include <cstring>

#include <ratmat/ratmat.hpp>
#include <shell/maths.hpp>

namespace shell {

namespace {

// The names of each format, in the order of format: its own and its files'.
const char* const format_names[][2] = {{"text", "txt"}, {"markdown", "md"}, {"latex", "tex"}};

// A separator line of the text format: "-- Screen 2 ----...", 60 characters.
constexpr int separator_width = 60;
// The longest line of the command in the LaTeX document: what fits its
// verbatim lines at 10 points.
constexpr int command_width = 64;

// The LaTeX document's preamble, up to its title.
constexpr const char* latex_preamble =
    "\\documentclass{article}\n"
    "\\usepackage{amsmath}\n"
    "\\usepackage{graphicx}\n"
    "% The paper that pdflatex is set up for (A4 or letter), and on it a line\n"
    "% wider than the class's, centred, for matrices side by side.\n"
    "\\ifdefined\\pdfpagewidth\n"
    "  \\setlength{\\paperwidth}{\\pdfpagewidth}\\setlength{\\paperheight}{\\pdfpageheight}\n"
    "\\fi\n"
    "\\setlength{\\textwidth}{\\dimexpr\\paperwidth-5cm\\relax}\n"
    "\\setlength{\\oddsidemargin}{\\dimexpr(\\paperwidth-\\textwidth)/2-1in\\relax}\n"
    "\\setlength{\\evensidemargin}{\\oddsidemargin}\n"
    "% A display wider than the line is scaled down to its width.\n"
    "\\newcommand{\\fitmatrix}[1]{%\n"
    "  \\resizebox{\\ifdim\\width>\\linewidth\\linewidth\\else\\width\\fi}{!}{$\\displaystyle #1$}}\n"
    "% The displays of a screen, centred, side by side while they fit the line:\n"
    "% each one box, a label with its matrix, that no line or page break parts;\n"
    "% the first on the page of the sentence before them.\n"
    "\\newenvironment{screen}%\n"
    "  {\\par\\nopagebreak\\medskip\\centering\\lineskip=3ex\\relax}{\\par\\medskip}\n"
    "\\newcommand{\\shown}[1]{\\fitmatrix{#1}\\hskip 2.5em plus 1em\\relax}\n"
    "% Matrices of built-up fractions: rows far enough apart that none touch.\n"
    "\\newcommand{\\fracrows}{\\renewcommand{\\arraystretch}{2}}\n"
    "\\newenvironment{fracmatrix}{\\fracrows\\begin{pmatrix}}{\\end{pmatrix}}\n"
    "% [X | I] and its kin: a bar between two halves of #1 columns.\n"
    "\\newenvironment{augmented}[1]%\n"
    "  {\\left(\\begin{array}{@{}*{#1}{c}|*{#1}{c}@{}}}{\\end{array}\\right)}\n"
    "\\newenvironment{fracaugmented}[1]{\\fracrows\\begin{augmented}{#1}}{\\end{augmented}}\n"
    "% Row operations over an arrow, one a line, fractions in the size of the\n"
    "% letters, clear of the arrow.\n"
    "\\newcommand{\\rowops}[1]{\\xrightarrow{\\vbox{\\hbox{\\(\\scriptstyle\\let\\frac\\tfrac\\substack{#1}\\)}\\kern5pt}}}\n"
    "\\begin{document}\n";

// Text as Markdown (else LaTeX, in text mode) writes it: each character
// that the format would read as its own escaped. Each character's writing
// goes to put.
template <class Put>
void escapedtext(const char* s, const char* end, format f, Put put) {
    for (; s < end; ++s) {
        char plain[2] = {*s, '\0'}, escaped[4] = {'\\', *s, '\0', '\0'}, maths[4] = {'$', *s, '$', '\0'};
        const char* out = plain;
        if (f == format::markdown) {
            if (std::strchr("\\`*_[]<>|#$", *s) != nullptr) out = escaped;
        } else {
            switch (*s) {
            case '#': case '$': case '%': case '&': case '_': case '{': case '}':
                out = escaped;
                break;
            case '\\':
                out = "\\textbackslash{}";
                break;
            case '~':
                out = "\\textasciitilde{}";
                break;
            case '^':
                out = "\\textasciicircum{}";
                break;
            case '<': case '>': case '|':
                out = maths;
                break;
            default:
                break;
            }
        }
        put(out);
    }
}

// A failure's message as a document writes it: on one line, without the
// blanks and line breaks that place it on the console, blanks inside it
// single.
void writemessage(const char* message, format f) {
    char text[128];
    const std::size_t length = oneline(message, text, sizeof text);
    escapedtext(text, text + length, f, [](const char* out) { std::fputs(out, stdout); });
}

// Maths of screens.hpp as LaTeX writes it: the same, but that its operator
// | is a relation, spaced as one ([A \mid I]), where LaTeX's | is a symbol.
void writemaths(const char* maths) {
    for (const char* c = maths; *c != '\0'; ++c) {
        if (*c == '|')
            std::printf(c[1] == ' ' ? "\\mid" : "\\mid ");
        else
            std::putchar(*c);
    }
}

// A value in maths by the one typeset rule, a fraction built up in the size
// of the text: "-\dfrac{3}{2}", "5".
void texentry(ratmat::fraction f, ratmat::style s) {
    const typeset t = typesetvalue(f, s);
    if (t.whole)
        std::printf("%s%s", t.negative ? "-" : "", t.numerator);
    else
        std::printf("%s\\dfrac{%s}{%s}", t.negative ? "-" : "", t.numerator, t.denominator);
}

// Some entry of m is written as a built-up fraction.
bool builtup(const ratmat::rmatrix* m, ratmat::style s) {
    for (int r = 0; r < m->rows; ++r)
        for (int c = 0; c < m->width / 2; ++c)
            if (!typesetvalue(ratmat::fractionat(m, r, c), s).whole) return true;
    return false;
}

// A matrix in maths, a row a line, in round brackets; an augmented one with
// a bar between its halves. In LaTeX the bar is a rule and the rows of a
// matrix of fractions stand further apart (the preamble's environments);
// Markdown has the standard environments alone, and the bar a column of its
// own, which every renderer of its maths draws.
void texmatrix(const ratmat::rmatrix* m, ratmat::style s, bool augmented, format f) {
    const int columns = m->width / 2;
    const bool apart = f == format::latex && builtup(m, s);
    const char* environment = augmented ? (apart ? "fracaugmented" : "augmented") : (apart ? "fracmatrix" : "pmatrix");
    const bool bar_column = augmented && f == format::markdown;
    if (bar_column) {
        std::printf("\\left(\\begin{array}{");
        for (int c = 0; c <= columns; ++c) std::putchar('c');
        std::printf("}\n");
    } else if (augmented)
        std::printf("\\begin{%s}{%d}\n", environment, columns / 2);
    else
        std::printf("\\begin{%s}\n", environment);
    for (int r = 0; r < m->rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) std::printf(" & ");
            if (bar_column && c == columns / 2) std::printf("| & ");
            texentry(ratmat::fractionat(m, r, c), s);
        }
        std::printf(r + 1 < m->rows ? " \\\\\n" : "\n");
    }
    if (bar_column)
        std::printf("\\end{array}\\right)");
    else
        std::printf("\\end{%s}", environment);
}

// The command, broken where a line would pass width: " \" and a new line
// indented by two blanks, which a shell reads as one line, inside the
// quotes of a --matrix value too.
void wrapped(const char* command, int width) {
    int column = 0;
    for (const char* s = command; *s != '\0';) {
        const char* end = s;
        while (*end != '\0' && *end != ' ') ++end;
        const int length = static_cast<int>(end - s);
        if (column > 0 && column + 1 + length + 2 > width) {
            std::printf(" \\\n  ");
            column = 2;
        } else if (column > 0) {
            column += std::printf(" ");
        }
        column += std::printf("%.*s", length, s);
        s = *end == ' ' ? end + 1 : end;
    }
}

// A sentence in Markdown or LaTeX: its words escaped, its terms as maths.
void writesentence(const sentence& s, format f, char* out, std::size_t size) {
    std::size_t used = 0;
    const auto put = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        if (used + n < size) {
            std::memcpy(out + used, text, n);
            used += n;
        }
        out[used] = '\0';
    };
    out[0] = '\0';
    for (const sentence::piece& piece : s.pieces()) {
        if (piece.maths != nullptr) {
            put("$");
            put(piece.maths);
            put("$");
            continue;
        }
        escapedtext(piece.text, piece.text + std::strlen(piece.text), f, put);
    }
}

}  // namespace

bool formatnamed(const char* word, format& f) {
    for (int i = 0; i < 3; ++i)
        for (const char* name : format_names[i])
            if (std::strcmp(name, word) == 0) {
                f = static_cast<format>(i);
                return true;
            }
    return false;
}

handout::handout(const program& p, format f, int demonstrations)
    : p_(p), format_(f), demonstrations_(demonstrations), console_(p) {}

void handout::begin(const char* command) {
    switch (format_) {
    case format::text:
        std::printf("%s\n%s\n", p_.demo->statement, command);
        return;
    case format::markdown:
        std::printf("# $%s$\n\n```\n%s\n```\n", p_.demo->maths, command);
        return;
    case format::latex:
        std::printf("%s\\begin{center}\n\\LARGE $\\displaystyle %s$\n\\end{center}\n\\begin{verbatim}\n",
                    latex_preamble, p_.demo->maths);
        wrapped(command, command_width);
        std::printf("\n\\end{verbatim}\n");
        return;
    }
}

void handout::demonstration(int d) {
    demonstration_ = d;
    screen_ = 0;
    if (demonstrations_ == 1) return;
    writenote();
    switch (format_) {
    case format::text:
        return;  // the separator lines name it
    case format::markdown:
        std::printf("\n## Demonstration %d\n", d + 1);
        return;
    case format::latex:
        enddisplays();
        std::printf("\n\\section*{Demonstration %d}\n", d + 1);
        return;
    }
}

void handout::clear(const working* w) {
    if (w == nullptr) {
        ++screen_;
        working_screen_ = 0;
        working_of_ = nullptr;
    } else {
        if (working_of_ == nullptr || std::strcmp(working_of_, w->found.text) != 0) working_screen_ = 0;
        working_of_ = w->found.text;
        ++working_screen_;
    }
    label_[0] = '\0';
    writenote();
    switch (format_) {
    case format::text: {
        int length = 0;
        if (w != nullptr)
            length = demonstrations_ == 1 || nested_
                         ? std::printf("-- Working of %s, screen %d ", w->found.text, working_screen_)
                         : std::printf("-- Demonstration %d, working of %s, screen %d ", demonstration_ + 1,
                                       w->found.text, working_screen_);
        else
            length = demonstrations_ == 1
                         ? std::printf("-- Screen %d ", screen_)
                         : std::printf("-- Demonstration %d, screen %d ", demonstration_ + 1, screen_);
        for (; length < separator_width; ++length) std::putchar('-');
        std::putchar('\n');
        return;
    }
    case format::markdown:
        if (w != nullptr) {
            std::printf("\n%s Working of $%s$, screen %d\n", nested_ ? "####" : demonstrations_ == 1 ? "##" : "###",
                        w->found.maths, working_screen_);
            return;
        }
        std::printf("\n%s Screen %d\n", demonstrations_ == 1 ? "##" : "###", screen_);
        return;
    case format::latex:
        enddisplays();
        if (w != nullptr) {
            std::printf("\n\\%ssection*{Working of $%s$, screen %d}\n", nested_ ? "subsub" : "sub", w->found.maths,
                        working_screen_);
            return;
        }
        std::printf("\n\\subsection*{Screen %d}\n", screen_);
        return;
    }
}

void handout::kline(ratmat::fraction k) {
    if (format_ == format::text) {
        console_.kline(k);
        return;
    }
    begindisplay();
    std::printf("k = ");
    texentry(k, p_.display);
    enddisplay();
}

void handout::label(const shell::label& l) {
    if (format_ == format::text) {
        console_.label(l);
        return;
    }
    // Written with the matrix it labels, as one display.
    std::snprintf(label_, sizeof label_, "%s", l.maths);
}

void handout::show(const ratmat::rmatrix* m) {
    if (format_ == format::text) {
        console_.show(m);
        return;
    }
    labelled(m, false);
}

void handout::augmented(const ratmat::rmatrix* m) {
    if (format_ == format::text) {
        console_.augmented(m);
        return;
    }
    labelled(m, true);
}

void handout::transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                         const ratmat::rmatrix* after) {
    if (format_ == format::text) {
        console_.transition(ops, before, l, after);
        return;
    }
    // The matrix before, an arrow with the row operations over it, and the
    // matrix after with its label.
    begindisplay();
    texmatrix(before, p_.display, false, format_);
    std::printf(format_ == format::latex ? "\n\\rowops{" : "\n\\xrightarrow{\\substack{");
    char op[1500];
    for (std::size_t i = 0; i < ops.size(); ++i) {
        texrowop(ops[i], p_.display, op, sizeof op);
        // In LaTeX the lines of fractions stand apart a little.
        std::printf("%s%s", i == 0 ? "" : format_ == format::latex ? " \\\\[2pt] " : " \\\\ ", op);
    }
    if (ops.empty()) std::printf("\\text{no row changes}");
    std::printf(format_ == format::latex ? "}\n" : "}}\n");
    writemaths(l.maths);
    std::printf(" = ");
    texmatrix(after, p_.display, false, format_);
    enddisplay();
}

void handout::note(const sentence& s) {
    if (format_ == format::text) {
        console_.note(s);
        return;
    }
    writenote();
    enddisplays();
    // Written before what follows it, unless that is a stop that it explains.
    writesentence(s, format_, note_, sizeof note_);
}

void handout::stopping(const sentence& why) {
    // The text handout is the console's bytes; the others say what the stop
    // means after its message, and there alone.
    if (format_ == format::text) return;
    writesentence(why, format_, why_, sizeof why_);
    if (std::strcmp(note_, why_) == 0) note_[0] = '\0';
}

void handout::stopped(const char* message) {
    writenote();
    switch (format_) {
    case format::text:
        // The console's message, without the key it asks for there.
        std::printf("%s\n", message);
        break;
    case format::markdown:
        std::printf("\n> ");
        writemessage(message, format_);
        std::printf("\n");
        if (why_[0] != '\0') std::printf("\n%s\n", why_);
        break;
    case format::latex:
        enddisplays();
        std::printf("\n\\begin{quote}\\itshape\n");
        writemessage(message, format_);
        std::printf("\n\\end{quote}\n");
        if (why_[0] != '\0') std::printf("\n\\noindent %s\n", why_);
        break;
    }
    end();
}

void handout::end() {
    writenote();
    if (format_ != format::latex) return;
    enddisplays();
    std::printf("\n\\end{document}\n");
}

void handout::worksheettitle(int exercises) {
    nested_ = true;
    sentence intro;
    char count[96];
    std::snprintf(count, sizeof count, "%d exercise%s, then the answers.", exercises, exercises == 1 ? "" : "s");
    intro.words(count).words(" The command under each exercise shows its demonstration.");
    switch (format_) {
    case format::text:
        std::printf("Worksheet: %s\n%s The command under each exercise\nshows its demonstration.\n",
                    p_.demo->statement, count);
        return;
    case format::markdown:
        std::printf("# Worksheet: $%s$\n", p_.demo->maths);
        break;
    case format::latex:
        std::printf("%s", latex_preamble);
        // An entry's room: as wide and as tall as a fraction of two digits.
        std::printf("\\newcommand{\\room}{\\vphantom{\\dfrac{00}{00}}\\hspace{3em}}\n"
                    "\\begin{center}\n\\LARGE Worksheet\\\\[1ex]\n$\\displaystyle %s$\n\\end{center}\n",
                    p_.demo->maths);
        break;
    }
    paragraph(intro);
}

void handout::heading(const char* text, int level, bool newpage) {
    writenote();
    switch (format_) {
    case format::text:
        std::printf("\n%s\n", text);
        return;
    case format::markdown:
        std::printf("\n%s %s\n", level == 1 ? "##" : "###", text);
        return;
    case format::latex:
        enddisplays();
        std::printf("\n%s\\%s*{%s}\n", newpage ? "\\newpage\n" : "", level == 1 ? "section" : "subsection", text);
        return;
    }
}

void handout::paragraph(const sentence& s) {
    note(s);
    writenote();  // at once, whatever follows
}

void handout::command(const char* text) {
    switch (format_) {
    case format::text:
        std::printf("%s\n", text);
        return;
    case format::markdown:
        std::printf("\n```\n%s\n```\n", text);
        return;
    case format::latex:
        enddisplays();
        std::printf("\\begin{verbatim}\n");
        wrapped(text, command_width);
        std::printf("\n\\end{verbatim}\n");
        return;
    }
}

void handout::asked(const char* text, const char* maths, int rows, int columns) {
    switch (format_) {
    case format::text:
        std::printf("\n   %s, a %d x %d matrix\n", text, rows, columns);
        for (int r = 0; r < rows; ++r) std::printf("\n");
        return;
    case format::markdown:
        std::printf("\n- $%s$, a %d by %d matrix\n", maths, rows, columns);
        return;
    case format::latex:
        begindisplay();
        // Its shape under it, which empty entries do not show.
        writemaths(maths);
        std::printf(" = \\underset{\\text{%d $\\times$ %d}}{\\begin{pmatrix}\n", rows, columns);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) std::printf("%s\\room", c > 0 ? " & " : "");
            std::printf(r + 1 < rows ? " \\\\[1ex]\n" : "\n");
        }
        std::printf("\\end{pmatrix}}");
        enddisplay();
        return;
    }
}

// A display: in LaTeX one box among the screen's, in Markdown display maths
// of its own.
void handout::begindisplay() {
    writenote();
    if (format_ == format::markdown) {
        std::printf("\n$$\n");
        return;
    }
    if (!displays_) std::printf("\n\\begin{screen}\n");
    displays_ = true;
    std::printf("\\shown{");
}

void handout::enddisplay() {
    std::printf(format_ == format::markdown ? "\n$$\n" : "}\n");
}

void handout::enddisplays() {
    if (displays_) std::printf("\\end{screen}\n");
    displays_ = false;
}

// The paragraph of a note not yet written.
void handout::writenote() {
    if (note_[0] == '\0') return;
    std::printf(format_ == format::markdown ? "\n%s\n" : "\n\\noindent %s\n", note_);
    note_[0] = '\0';
}

// The matrix of the label before it: "A^T = (...)".
void handout::labelled(const ratmat::rmatrix* m, bool augmented) {
    begindisplay();
    writemaths(label_);
    std::printf(" = ");
    label_[0] = '\0';
    texmatrix(m, p_.display, augmented, format_);
    enddisplay();
}

}  // namespace shell
