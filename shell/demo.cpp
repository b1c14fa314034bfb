#include <shell/demo.hpp>

#include <algorithm>
#include <cstdio>

#include <programs/identities/identities.hpp>
#include <ratmat/ratmat.hpp>
#include <shell/console.hpp>
#include <shell/random.hpp>

namespace shell {

namespace {

// Room for every description at the largest size of every rule, worked out
// from the identity tables and the size rules when this is compiled.
constexpr int max_matrices = [] {
    int most = 0;
    for (const identity* id : identities::all) most = std::max<int>(most, id->matrices);
    return most;
}();
constexpr int capacity = [] {  // doubles
    int most = 0;
    for (const identity* id : identities::all)
        for (const sizerule* rule : rules) most = std::max(most, storage(*id, rule->high, rule->high));
    return most;
}();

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

}  // namespace

void consolescreens::clear() { clearconsole(); }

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
    int used = 0;
    for (slot i = 0; i < id.matrices; ++i) {
        m[i] = {rows, width(id, i, columns), arena + used};
        used += rows * m[i].width;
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
