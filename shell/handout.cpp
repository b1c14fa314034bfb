#include <shell/handout.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace shell {

namespace {

// The names of each format, in the order of format: its own and its files'.
const char* const format_names[][2] = {{"text", "txt"}, {"markdown", "md"}, {"latex", "tex"}};

// A separator line of the text format: "-- Screen 2 ----...", 60 characters.
constexpr int separator_width = 60;
// The longest line of the command in the LaTeX document: what fits its
// verbatim lines at 10 points.
constexpr int command_width = 64;

// Characters that Markdown would read as its own.
void markdowntext(const char* s, const char* end) {
    for (; s < end; ++s) {
        if (std::strchr("\\`*_[]<>|#", *s) != nullptr) std::putchar('\\');
        std::putchar(*s);
    }
}

// Characters that LaTeX would read as its own, in text mode.
void latextext(const char* s, const char* end) {
    for (; s < end; ++s) {
        switch (*s) {
        case '#': case '$': case '%': case '&': case '_': case '{': case '}':
            std::printf("\\%c", *s);
            break;
        case '\\':
            std::printf("\\textbackslash{}");
            break;
        case '~':
            std::printf("\\textasciitilde{}");
            break;
        case '^':
            std::printf("\\textasciicircum{}");
            break;
        case '<': case '>': case '|':
            std::printf("$%c$", *s);
            break;
        default:
            std::putchar(*s);
        }
    }
}

// A label, or a failure's message, as a document writes it: on one line,
// without the blanks that align it, blanks inside it single ("A + B  :" is
// "A + B :").
void oneline(const char* label, format f) {
    char text[128];
    int length = 0;
    for (const char* s = label; *s != '\0' && length + 1 < static_cast<int>(sizeof text); ++s) {
        const bool blank = *s == ' ' || *s == '\n';
        if (blank && (length == 0 || text[length - 1] == ' ')) continue;
        text[length++] = blank ? ' ' : *s;
    }
    while (length > 0 && text[length - 1] == ' ') --length;
    if (f == format::markdown)
        markdowntext(text, text + length);
    else
        latextext(text, text + length);
}

// How a document writes the entries of a program.
enum class entrystyle {
    numerators,  // the integer style: the numerator alone
    whole,       // whole-number inputs in the fraction style: n where d is 1, else n/d
    fractions,   // fraction inputs: n/d always, as the screens show them
};

entrystyle entriesof(const program& p) {
    if (p.display == ratmat::style::integer) return entrystyle::numerators;
    return p.entries.whole_numbers() ? entrystyle::whole : entrystyle::fractions;
}

// One entry: "n" or "n/d" in Markdown, a whole number or a fraction with
// its sign outside in LaTeX.
void entry(double numerator, double denominator, entrystyle e, format f) {
    if (e == entrystyle::numerators || (e == entrystyle::whole && denominator == 1)) {
        std::printf("%.0f", numerator);
        return;
    }
    if (f == format::markdown) {
        std::printf("%.0f/%.0f", numerator, denominator);
        return;
    }
    const bool negative = std::signbit(numerator) != std::signbit(denominator);
    std::printf("%s\\frac{%.0f}{%.0f}", negative ? "-" : "", std::fabs(numerator), std::fabs(denominator));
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
    const char* statement = p_.demo->statement;
    const char* statement_end = statement + std::strlen(statement);
    switch (format_) {
    case format::text:
        std::printf("%s\n%s\n", statement, command);
        return;
    case format::markdown:
        std::printf("# ");
        markdowntext(statement, statement_end);
        std::printf("\n\n```\n%s\n```\n", command);
        return;
    case format::latex:
        std::printf("\\documentclass{article}\n"
                    "\\usepackage{amsmath}\n"
                    "\\usepackage{graphicx}\n"
                    "%% A matrix wider than the line is scaled down to its width.\n"
                    "\\newcommand{\\fitmatrix}[1]{%%\n"
                    "  \\resizebox{\\ifdim\\width>\\linewidth\\linewidth\\else\\width\\fi}{!}{$\\displaystyle #1$}}\n"
                    "\\title{");
        latextext(statement, statement_end);
        std::printf("}\n\\author{}\n\\date{}\n\\begin{document}\n\\maketitle\n\\begin{verbatim}\n");
        wrapped(command, command_width);
        std::printf("\n\\end{verbatim}\n");
        return;
    }
}

void handout::demonstration(int d) {
    demonstration_ = d;
    screen_ = 0;
    if (demonstrations_ == 1) return;
    switch (format_) {
    case format::text:
        return;  // the separator lines name it
    case format::markdown:
        std::printf("\n## Demonstration %d\n", d + 1);
        return;
    case format::latex:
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
    switch (format_) {
    case format::text: {
        int length = 0;
        if (w != nullptr)
            length = demonstrations_ == 1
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
            std::printf("\n%s Working of $%s$, screen %d\n", demonstrations_ == 1 ? "##" : "###", w->found.maths,
                        working_screen_);
            return;
        }
        std::printf("\n%s Screen %d\n", demonstrations_ == 1 ? "##" : "###", screen_);
        return;
    case format::latex:
        if (w != nullptr) {
            std::printf("\n\\subsection*{Working of $%s$, screen %d}\n", w->found.maths, working_screen_);
            return;
        }
        std::printf("\n\\subsection*{Screen %d}\n", screen_);
        return;
    }
}

void handout::kline(ratmat::fraction k) {
    const entrystyle style = entriesof(p_);
    switch (format_) {
    case format::text:
        console_.kline(k);
        return;
    case format::markdown:
        std::printf("\n**k :** ");
        entry(k.numerator, k.denominator, style, format_);
        std::printf("\n");
        return;
    case format::latex:
        std::printf("\n\\noindent k : $");
        entry(k.numerator, k.denominator, style, format_);
        std::printf("$\n");
        return;
    }
}

void handout::label(const shell::label& l) {
    switch (format_) {
    case format::text:
        console_.label(l);
        return;
    case format::markdown:
        std::printf("\n**");
        oneline(l.text, format_);
        std::printf("**\n");
        return;
    case format::latex:
        std::printf("\n\\noindent ");
        oneline(l.text, format_);
        std::printf("\n");
        return;
    }
}

void handout::show(const ratmat::rmatrix* m) {
    const entrystyle style = entriesof(p_);
    const int columns = m->width / 2;
    switch (format_) {
    case format::text:
        console_.show(m);
        return;
    case format::markdown:
        // A table needs a heading row: one of empty cells.
        std::printf("\n|");
        for (int c = 0; c < columns; ++c) std::printf("   |");
        std::printf("\n|");
        for (int c = 0; c < columns; ++c) std::printf("--:|");
        for (int i = 0; i < m->rows; ++i) {
            std::printf("\n|");
            for (int c = 0; c < columns; ++c) {
                const double* e = m->data + i * m->width + 2 * c;
                std::printf(" ");
                entry(e[0], e[1], style, format_);
                std::printf(" |");
            }
        }
        std::printf("\n");
        return;
    case format::latex:
        std::printf("\\begin{center}\n\\fitmatrix{\\begin{pmatrix}\n");
        for (int i = 0; i < m->rows; ++i) {
            for (int c = 0; c < columns; ++c) {
                const double* e = m->data + i * m->width + 2 * c;
                if (c > 0) std::printf(" & ");
                entry(e[0], e[1], style, format_);
            }
            std::printf(i + 1 < m->rows ? " \\\\\n" : "\n");
        }
        std::printf("\\end{pmatrix}}\n\\end{center}\n");
        return;
    }
}

void handout::augmented(const ratmat::rmatrix* m) {
    if (format_ == format::text) {
        console_.augmented(m);
        return;
    }
    show(m);
}

void handout::transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                         const ratmat::rmatrix* after) {
    if (format_ == format::text) {
        console_.transition(ops, before, l, after);
        return;
    }
    char text[1500];
    for (const rowop& op : ops) {
        rowoptext(p_, op, text, sizeof text);
        std::printf(format_ == format::markdown ? "\n    %s\n" : "\n\\noindent\\texttt{%s}\n", text);
    }
    label(l);
    show(after);
}

namespace {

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
        for (const char* c = piece.text; *c != '\0'; ++c) {
            char one[24] = {*c, '\0'};
            if (f == format::markdown && std::strchr("\\`*_[]<>|#$", *c) != nullptr)
                std::snprintf(one, sizeof one, "\\%c", *c);
            if (f == format::latex && std::strchr("#$%&_{}", *c) != nullptr) std::snprintf(one, sizeof one, "\\%c", *c);
            if (f == format::latex && (*c == '<' || *c == '>' || *c == '|')) std::snprintf(one, sizeof one, "$%c$", *c);
            put(one);
        }
    }
}

}  // namespace

void handout::note(const sentence& s) {
    if (format_ == format::text) {
        console_.note(s);
        return;
    }
    char text[sizeof why_];
    writesentence(s, format_, text, sizeof text);
    std::printf(format_ == format::markdown ? "\n%s\n" : "\n\\noindent %s\n", text);
}

void handout::stopping(const sentence& why) {
    // The text handout is the console's bytes; the others say what the stop means.
    if (format_ != format::text) writesentence(why, format_, why_, sizeof why_);
}

void handout::stopped(const char* message) {
    switch (format_) {
    case format::text:
        // The console's message, without the key it asks for there.
        std::printf("%s\n", message);
        break;
    case format::markdown:
        std::printf("\n> ");
        oneline(message, format_);
        std::printf("\n");
        if (why_[0] != '\0') std::printf("\n%s\n", why_);
        break;
    case format::latex:
        std::printf("\n\\begin{quote}\\itshape\n");
        oneline(message, format_);
        std::printf("\n\\end{quote}\n");
        if (why_[0] != '\0') std::printf("\n\\noindent %s\n", why_);
        break;
    }
    end();
}

void handout::end() {
    if (format_ == format::latex) std::printf("\n\\end{document}\n");
}

}  // namespace shell
