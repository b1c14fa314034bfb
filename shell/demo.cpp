/*
 * Runs one demonstration by walking the identity's table of steps. demo lays the matrices end to
 * end in one stack array, draws the inputs, overwrites those given, then hands each step to
 * perform, which writes to the screens and leaves the arithmetic to compute. Steps work on what
 * earlier ones left in the matrices, so their order counts. A false from compute passes up through
 * perform and ends the run.
 */
#include <shell/demo.hpp>

#include <cstring>

#include <ratmat/ratmat.hpp>
#include <shell/inverse.hpp>
#include <shell/random.hpp>

namespace shell {

namespace {

struct run_state {
    const program& p;
    ratmat::rmatrix* m;
    ratmat::fraction k;
    screens& out;
    pivotstop* probe = nullptr;
};

// A matrix the identity starts from: an input, or one the steps set to zero.
bool starts(const identity& id, slot m) {
    for (const input& in : id.inputs)
        if (in.matrix == m) return true;
    for (const step& st : id.steps)
        if (st.op.what == calc::zero && st.op.z == m) return true;
    return false;
}

// False where a probed demonstration ends: at an inverse that would stop.
bool compute(const run_state& s, const operation& op, bool working) {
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
    case calc::inverse:
        // Asked before invert is called, so a probed run ends with the inverse not begun; without
        // a probe invert goes ahead unasked.
        if (s.probe != nullptr && stopsatpivot(s.p, m, op, s.probe->matrix, s.probe->singular)) {
            s.probe->stops = true;
            return false;
        }
        invert(s.p, m, op, s.out, working);
        break;
    }
    return true;
}

bool perform(const run_state& s, const step& st) {
    switch (st.what) {
    case verb::clear:
        s.out.clear(nullptr);
        return true;
    case verb::pause:
        s.out.pause();
        return true;
    case verb::kline:
        s.out.kline(s.k);
        return true;
    case verb::row:
        break;
    }
    const identity& id = *s.p.demo;
    if (st.label != nullptr)
        s.out.label({st.newline, st.blanks, st.label, nameof(id, st.shown).maths, st.shown == nil ? -1 : st.shown,
                     st.shown != nil && starts(id, st.shown)});
    // The label is already out here; when compute returns false, no matrix follows it.
    if (!compute(s, st.op, false)) return false;
    if (st.shown != nil) s.out.show(&s.m[st.shown]);
    return true;
}

// The working of the inverses that the steps from `from` to the next pause
// compute, shown first: the same computations on a copy of every matrix, the
// inverses with their working, nothing else shown.
void workings(const run_state& s, std::span<const step> steps, std::size_t from, const double* arena, int used) {
    std::size_t end = from;
    bool any = false;
    for (; end < steps.size() && steps[end].what != verb::pause; ++end)
        any = any || steps[end].op.what == calc::inverse;
    if (!any) return;
    double copy[most_doubles];
    std::memcpy(copy, arena, sizeof(double) * static_cast<std::size_t>(used));
    ratmat::rmatrix m[most_matrices];
    // Each matrix keeps its offset but points into copy: one at arena + 8 moves to copy + 8.
    // Pointing into arena, the workings would change the matrices that the real steps start from.
    for (slot i = 0; i < s.p.demo->matrices; ++i) m[i] = {s.m[i].rows, s.m[i].width, copy + (s.m[i].data - arena)};
    // No probe is passed on, so compute returns true throughout and its result can go unread.
    const run_state shadow{s.p, m, s.k, s.out};
    for (std::size_t i = from; i < end; ++i)
        if (steps[i].what == verb::row) compute(shadow, steps[i].op, true);
}

}  // namespace

void demo(const program& p, int rows, int columns, const given& values, screens& out, const demoflags& flags) {
    const identity& id = *p.demo;
    // Left unset: a matrix that is no input has no defined value until a step writes it.
    double arena[most_doubles];
    ratmat::rmatrix m[most_matrices];
    int used = 0;
    for (slot i = 0; i < id.matrices; ++i) {
        m[i] = {rows, width(id, i, columns), arena + used};
        used += rows * m[i].width;
    }

    run_state s{p, m, {0, 1}, out, flags.probe};
    // Every value is drawn, so that a given one changes none of the others.
    if (id.scalar) s.k = drawk(p.k);
    for (const input& in : id.inputs) fillm(p.entries, rows, &m[in.matrix]);
    if (values.scalar) s.k = values.k;
    // Given values are indexed by input, not by slot: entry i belongs to the matrix that input i
    // names.
    for (std::size_t i = 0; i < id.inputs.size(); ++i)
        if (values.matrices[i].present) place(values.matrices[i], &m[id.inputs[i].matrix]);
    for (std::size_t i = 0; i < id.steps.size(); ++i) {
        // Done at step 0 and after each pause, before the screen's own steps, so the copy holds
        // the matrices as that screen finds them.
        if (flags.steps && (i == 0 || id.steps[i - 1].what == verb::pause)) workings(s, id.steps, i, arena, used);
        if (!perform(s, id.steps[i])) return;
    }
}

}  // namespace shell
