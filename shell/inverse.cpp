#include <shell/inverse.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <ratmat/ratmat.hpp>
#include <shell/consoleview.hpp>
#include <shell/maths.hpp>
#include <shell/textbuffer.hpp>

namespace shell {

namespace {

// The column at which the working's labels end, as most of the identities' do.
constexpr int column = 60;

// A label of the working: text and maths, the text ending in " :\n" at the column.
struct built {
    textbuffer<600> words, maths;
    shell::label get() {
        const int width = static_cast<int>(words.length()) + 2;
        words.put(" :\n");
        return {false, std::max(1, column - width), words.text(), maths.text()};
    }
};

// E(3) E(2) E(1): the elementary matrices of the columns from `to` down to
// `from`, counted from 1, in text and maths.
void product(built& b, char letter, int from, int to, bool ascending) {
    for (int i = 0; i <= to - from; ++i) {
        const int c = ascending ? from + i : to - i;
        b.words.put("%s%c(%d)", i > 0 ? " " : "", letter, c + 1);
        b.maths.put("%s%c_%s%d%s", i > 0 ? " " : "", letter, c + 1 > 9 ? "{" : "", c + 1, c + 1 > 9 ? "}" : "");
    }
}

// One inverse of a demonstration.
struct inversion {
    const program& p;
    screens& out;
    bool steps;            // the working shown
    shell::working names;  // the matrix inverted and its inverse
    const ratmat::rmatrix* copy;  // the source's entries, for the determinant
    ratmat::rmatrix* spare;       // the result: written last, so free until then
    int n;
};

// The row operations that an elementary matrix of column j performs, in an
// order that reads one after the other: the other rows first, from the row
// j as it stands, then row j's own scale.
int rowops(const ratmat::rmatrix* e, int j, rowop* ops) {
    int count = 0;
    for (int k = 0; k < e->rows; ++k) {
        if (k == j) continue;
        const ratmat::fraction f = ratmat::fractionat(e, k, j);
        if (f.numerator != 0) ops[count++] = {k, j, f};
    }
    const ratmat::fraction d = ratmat::fractionat(e, j, j);
    if (d.numerator != d.denominator) ops[count++] = {j, j, d};
    return count;
}

// What a zero pivot in column j means, for the target as far as it got:
// the matrix has no inverse (its determinant is 0), or it has one and a row
// exchange would give the column a nonzero pivot. (A determinant beyond exact
// arithmetic ends the demonstration through the library's failure path.)
void explain(const inversion& v, int j, const ratmat::rmatrix* target, sentence& why) {
    const ratmat::fraction det = ratmat::detm(v.copy, v.spare);
    char col[16];
    std::snprintf(col, sizeof col, "%d", j + 1);
    why.words("The matrix ").term(v.names.of);
    if (det.numerator == 0) {
        why.words(" has no inverse: its determinant is 0, so no row exchange can help.");
        return;
    }
    int r = j + 1;
    while (r < v.n && ratmat::fractionat(target, r, j).numerator == 0) ++r;
    char exchange[48], exchange_maths[64];
    std::snprintf(exchange, sizeof exchange, "R%d <-> R%d", j + 1, r + 1);
    std::snprintf(exchange_maths, sizeof exchange_maths, "R_%d \\leftrightarrow R_%d", j + 1, r + 1);
    why.words(" has an inverse (its determinant is ")
        .value(det)
        .words("), but this method needs a row exchange to find it, which it does not make: ")
        .term(exchange, exchange_maths)
        .words(" would give column ")
        .words(col)
        .words(" a nonzero pivot.");
}

// "Column 2 of A: the pivot is -2/1.", the pivot as the program shows
// entries; the matrix named, since a demonstration may find several inverses.
void pivot_note(const program& p, sentence& s, int j, ratmat::fraction pivot, const term& of) {
    char col[16];
    std::snprintf(col, sizeof col, "%d", j + 1);
    char shown[720], maths[720];
    stylevalue(p, pivot, shown, sizeof shown);
    texvalue(pivot, ratmat::style::fraction, maths, sizeof maths);
    s.words("Column ").words(col).words(" of ").term(of).words(": the pivot is ").term(shown, maths).words(".");
}

void watch(const ratmat::invstep& st, void* context) {
    const inversion& v = *static_cast<const inversion*>(context);
    screens& out = v.out;
    const int n = v.n;
    using ratmat::invstage;
    if (st.stage == invstage::pivot) {
        if (st.pivot.numerator != 0) return;
        sentence why;
        explain(v, st.column, st.matrix, why);
        if (v.steps) {
            out.clear(&v.names);
            sentence s;
            pivot_note(v.p, s, st.column, st.pivot, v.names.of);
            out.note(s);
            built far;
            if (st.column > 0) {
                product(far, 'E', 0, st.column - 1, false);
                far.words.put(" ");
                far.maths.put(" ");
            }
            far.words.put("%s", v.names.of.text);
            far.maths.put("%s", v.names.of.maths);
            out.label(far.get());
            out.show(st.matrix);
            out.note(why);
        }
        out.stopping(why);
        return;  // the library stops there
    }
    if (!v.steps) return;
    rowop ops[8];
    switch (st.stage) {
    case invstage::augmented: {
        out.clear(&v.names);
        sentence s;
        built from, to;
        from.words.put("[%s | I]", v.names.of.text);
        from.maths.put("[%s | I]", v.names.of.maths);
        to.words.put("[I | %s]", v.names.found.text);
        to.maths.put("[I | %s]", v.names.found.maths);
        s.words("How ")
            .term(v.names.found)
            .words(" is found: row operations take ")
            .term(from.words.text(), from.maths.text())
            .words(" to ")
            .term(to.words.text(), to.maths.text())
            .words(", each done by an elementary matrix that multiplies from the left.");
        out.note(s);
        out.label(from.get());  // the sentence keeps copies of its terms
        out.augmented(st.matrix);
        out.pause();
        return;
    }
    case invstage::forward:
    case invstage::backward: {
        const bool forward = st.stage == invstage::forward;
        const char letter = forward ? 'E' : 'F';
        out.clear(&v.names);
        sentence s;
        if (forward) {
            pivot_note(v.p, s, st.column, st.pivot, v.names.of);
        } else {
            char col[16];
            std::snprintf(col, sizeof col, "%d", st.column + 1);
            s.words("Column ").words(col).words(" of ").term("U", "U").words(": the entries above its pivot become 0.");
        }
        out.note(s);
        built e;
        product(e, letter, st.column, st.column, true);
        out.label(e.get());
        out.show(st.elementary);
        built after;
        if (forward) {
            product(after, 'E', 0, st.column, false);
            after.words.put(" %s", v.names.of.text);
            after.maths.put(" %s", v.names.of.maths);
        } else {
            product(after, 'F', st.column, n - 1, true);
            after.words.put(" U");
            after.maths.put(" U");
        }
        const int count = rowops(st.elementary, st.column, ops);
        out.transition({ops, static_cast<std::size_t>(count)}, st.before, after.get(), st.matrix);
        out.pause();
        return;
    }
    case invstage::forwardtransform: {
        out.clear(&v.names);
        built l;
        l.words.put("L = ");
        l.maths.put("L = ");
        product(l, 'E', 0, n - 1, false);
        out.label(l.get());
        out.show(st.matrix);
        return;
    }
    case invstage::applied: {
        built b;
        b.words.put("[U | L] = L [%s | I]", v.names.of.text);
        b.maths.put("[U | L] = L\\,[%s | I]", v.names.of.maths);
        out.label(b.get());
        out.augmented(st.matrix);
        out.pause();
        return;
    }
    case invstage::backwardtransform: {
        out.clear(&v.names);
        built b;
        b.words.put("M = ");
        b.maths.put("M = ");
        if (n == 1) {
            b.words.put("I");
            b.maths.put("I");
        } else {
            product(b, 'F', 1, n - 1, true);
        }
        out.label(b.get());
        out.show(st.matrix);
        return;
    }
    case invstage::inverse: {
        built b;
        b.words.put("[I | %s] = M [U | L]", v.names.found.text);
        b.maths.put("[I | %s] = M\\,[U | L]", v.names.found.maths);
        out.label(b.get());
        out.augmented(st.matrix);
        return;
    }
    case invstage::pivot:
    case invstage::upper:
        return;
    }
}

}  // namespace

bool stopsatpivot(const program& p, const ratmat::rmatrix* m, const operation& op, const char*& matrix,
                  bool& singular) {
    const ratmat::rmatrix& x = m[op.x];
    const int n = x.rows;
    // A pivot is 0 just where its leading block is singular and the one
    // before it is not.
    double block[2 * 5 * 5], work[2 * 5 * 5];
    bool stops = false;
    for (int k = 1; k <= n && k <= 5 && !stops; ++k) {
        ratmat::rmatrix a{k, 2 * k, block}, w{k, 2 * k, work};
        for (int r = 0; r < k; ++r)
            for (int c = 0; c < k; ++c) ratmat::setfraction(&a, r, c, ratmat::fractionat(&x, r, c));
        stops = ratmat::detm(&a, &w).numerator == 0;
    }
    if (!stops) return false;
    matrix = nameof(*p.demo, op.x).text;
    // Singular: the whole source's determinant is 0.
    double whole_work[2 * 5 * 5];
    ratmat::rmatrix w{n, 2 * n, whole_work};
    singular = ratmat::detm(&x, &w).numerator == 0;
    return true;
}

void invert(const program& p, ratmat::rmatrix* m, const operation& op, screens& out, bool working) {
    const identity& id = *p.demo;
    const invwork& w = id.work;
    if (!working && !out.explainsstops()) {
        // Nothing watches the steps: invm, whose result and failures are
        // those of invmsteps.
        ratmat::invm(&m[op.x], &m[op.y], &m[op.z], &m[w.transform], &m[w.elementary], &m[w.previous], &m[w.scratch],
                     &m[w.saved], &m[w.augmented], &m[w.work]);
        return;
    }
    const name source = nameof(id, op.x), result = nameof(id, op.z);
    inversion v{p,
                out,
                working,
                {{source.text, source.maths}, {result.text, result.maths}},
                &m[op.y],
                &m[op.z],
                m[op.x].rows};
    ratmat::invmsteps(&m[op.x], &m[op.y], &m[op.z], &m[w.transform], &m[w.elementary], &m[w.previous],
                      &m[w.scratch], &m[w.saved], &m[w.augmented], &m[w.work], watch, &v);
    if (!working) return;
    built r;
    r.words.put("%s", result.text);
    r.maths.put("%s", result.maths);
    out.label(r.get());
    out.show(&m[op.z]);
    out.pause();
}

}  // namespace shell
