#include <shell/demo.hpp>

#include <cstdio>
#include <cstdlib>

#include <ratmat/ratmat.hpp>
#include <shell/console.hpp>
#include <shell/random.hpp>

namespace shell {

namespace {

// Room for the largest description: sixteen matrices of order 4, two of them
// augmented (576 doubles).
constexpr int max_matrices = 16;
constexpr int capacity = 640;  // doubles

struct run_state {
    const program& p;
    ratmat::rmatrix* m;
    ratmat::fraction k;
    screens& out;
};

void compute(const run_state& s, const operation& op) {
    ratmat::rmatrix* m = s.m;
    switch (op.what) {
    case calc::none:
        break;
    case calc::zero:
        ratmat::zerom(&m[op.z]);
        break;
    case calc::copy:
        ratmat::copym(&m[op.x], &m[op.z]);
        break;
    case calc::add:
        ratmat::addm(&m[op.x], &m[op.y], &m[op.z]);
        break;
    case calc::sub:
        ratmat::subm(&m[op.x], &m[op.y], &m[op.z]);
        break;
    case calc::smul:
        ratmat::smulm(s.k.numerator, s.k.denominator, &m[op.x], &m[op.z]);
        break;
    case calc::mul:
        ratmat::mulm(&m[op.x], &m[op.y], &m[op.z]);
        break;
    case calc::transpose:
        ratmat::transpose(&m[op.x], &m[op.z]);
        break;
    case calc::inverse: {
        const invwork& w = s.p.demo->work;
        ratmat::invm(&m[op.x], &m[op.y], &m[op.z], &m[w.transform], &m[w.elementary],
                     &m[w.previous], &m[w.scratch], &m[w.saved], &m[w.augmented], &m[w.work]);
        break;
    }
    }
}

void perform(const run_state& s, const step& st) {
    switch (st.what) {
    case verb::clear:
        s.out.clear();
        return;
    case verb::pause:
        s.out.pause();
        return;
    case verb::kline:
        s.out.kline(s.k);
        return;
    case verb::row:
        break;
    }
    if (st.label != nullptr) s.out.label(st);
    compute(s, st.op);
    if (st.shown != nil) s.out.show(&s.m[st.shown]);
}

[[noreturn]] void toolarge(const program& p) {
    std::fprintf(stderr, "%s: matrices exceed the demonstration's storage\n", p.name);
    std::exit(1);
}

}  // namespace

void consolescreens::clear() { ratmat::clearscreen(); }

void consolescreens::pause() { shell::pause(p_); }

// The k line ends at column 60 while k fits its places: 50 blanks after a
// whole k, 48 after a denominator of one digit; a wider k moves "k :" on.
void consolescreens::kline(ratmat::fraction k) {
    if (p_.display == ratmat::style::integer)
        std::printf(" %6.0f%50sk :\n\n", k.numerator, "");
    else
        std::printf(" %6.0f/%.0f%48sk :\n\n", k.numerator, k.denominator, "");
}

void consolescreens::label(const step& st) {
    std::printf("%s%*s%s", st.newline ? "\n" : "", st.blanks, "", st.label);
}

void consolescreens::show(const ratmat::rmatrix* m) {
    if (p_.display == ratmat::style::integer)
        ratmat::printm<ratmat::style::integer>(m);
    else
        ratmat::printm<ratmat::style::fraction>(m);
}

void demo(const program& p, int rows, int columns, const given& values, screens& out) {
    const identity& id = *p.demo;
    double arena[capacity];
    ratmat::rmatrix m[max_matrices];
    if (id.matrices > max_matrices) toolarge(p);
    int used = 0;
    for (slot i = 0; i < id.matrices; ++i) {
        const bool wide = i == id.work.augmented || i == id.work.work;
        const int width = 2 * (wide ? 2 * columns : columns);
        if (used + rows * width > capacity) toolarge(p);
        m[i] = {rows, width, arena + used};
        used += rows * width;
    }

    run_state s{p, m, {0, 1}, out};
    // Every value is drawn, so that a given one changes none of the others.
    if (id.scalar) s.k = drawk(p.k);
    for (const input& in : id.inputs) fillm(p.entries, rows, &m[in.matrix]);
    if (values.scalar) s.k = values.k;
    for (std::size_t i = 0; i < id.inputs.size(); ++i)
        if (values.matrices[i].present) place(values.matrices[i], &m[id.inputs[i].matrix]);
    for (const step& st : id.steps) perform(s, st);
}

}  // namespace shell
