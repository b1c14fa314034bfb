#include <shell/worksheet.hpp>

#include <cstdio>
#include <cstring>

#include <shell/command.hpp>
#include <shell/console.hpp>
#include <shell/handout.hpp>
#include <shell/demo.hpp>
#include <shell/options.hpp>
#include <shell/random.hpp>
#include <shell/usage.hpp>

namespace shell {

namespace {

constexpr int most_exercises = 100;
// Seeds tried for one exercise before the worksheet gives up on a new one.
constexpr int tries = 4096;

// A label's text on one line, without its aligning blanks and its " :".
void plainlabel(const char* label, char* text, std::size_t size) {
    const std::size_t n = oneline(label, text, size);
    if (n >= 2 && text[n - 1] == ':' && text[n - 2] == ' ') text[n - 2] = '\0';
}

// The matrices an exercise starts from and those it asks for, as one
// demonstration shows them; nothing of the working.
class collector : public screens {
public:
    // The matrices asked for: each the first time it is shown.
    struct asked {
        char text[160];
        const char* maths;
        int rows;
        int columns;
    };

    void demonstration(int) override {}
    void clear(const working* w) override { in_working_ = w != nullptr; }
    void pause() override {}
    void kline(ratmat::fraction) override { has_k_ = true; }
    void label(const shell::label& l) override {
        labelled_ = !in_working_ && l.matrix >= 0;
        if (labelled_) last_ = l;  // an identity's label: constant text
    }
    void show(const ratmat::rmatrix* m) override {
        if (!labelled_) return;
        labelled_ = false;
        const int slot = last_.matrix;
        if (seen(slot)) return;
        seen_[count_seen_++] = slot;
        if (last_.start) {
            starting(last_, m);
            return;
        }
        if (count_asked_ < static_cast<int>(std::size(asked_))) {
            asked& a = asked_[count_asked_++];
            plainlabel(last_.text, a.text, sizeof a.text);
            a.maths = last_.maths;
            a.rows = m->rows;
            a.columns = m->width / 2;
        }
        computed(last_, m);
    }
    void augmented(const ratmat::rmatrix*) override {}
    void transition(std::span<const rowop>, const ratmat::rmatrix*, const shell::label&,
                    const ratmat::rmatrix*) override {}
    void note(const sentence&) override {}
    void stopping(const sentence&) override {}
    bool explainsstops() const override { return false; }

    std::span<const asked> asks() const { return {asked_, static_cast<std::size_t>(count_asked_)}; }
    bool has_k() const { return has_k_; }

protected:
    ~collector() = default;
    // A matrix the identity starts from, and one it computes, first shown.
    virtual void starting(const shell::label&, const ratmat::rmatrix*) {}
    virtual void computed(const shell::label&, const ratmat::rmatrix*) {}

private:
    bool seen(int slot) const {
        for (int i = 0; i < count_seen_; ++i)
            if (seen_[i] == slot) return true;
        return false;
    }
    bool in_working_ = false;
    bool labelled_ = false;
    shell::label last_{};
    int seen_[most_matrices] = {};
    int count_seen_ = 0;
    asked asked_[most_matrices] = {};
    int count_asked_ = 0;
    bool has_k_ = false;
};

// A 64-bit hash of the values an exercise starts from (FNV-1a of their bytes).
class fingerprint final : public collector {
public:
    std::uint64_t value() const { return hash_; }
    void kline(ratmat::fraction k) override {
        collector::kline(k);
        add(&k, sizeof k);
    }

private:
    void starting(const shell::label&, const ratmat::rmatrix* m) override {
        add(&m->rows, sizeof m->rows);
        add(&m->width, sizeof m->width);
        add(m->data, sizeof(double) * static_cast<std::size_t>(m->rows) * static_cast<std::size_t>(m->width));
    }
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3u;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// One exercise as the sheet gives it: the matrices it starts from as the
// screens show them.
class exercise final : public collector {
public:
    explicit exercise(handout& doc) : doc_(doc) {}
    void kline(ratmat::fraction k) override {
        if (!has_k()) doc_.kline(k);  // once, as the first screen shows it
        collector::kline(k);
    }

private:
    void starting(const shell::label& l, const ratmat::rmatrix* m) override {
        doc_.label(l);
        doc_.show(m);
    }
    handout& doc_;
};

// The answers of one exercise: every matrix the demonstration computes, as
// its screens show it the first time, and the working of its inverses.
class answers final : public collector {
public:
    explicit answers(handout& doc) : doc_(doc) {}
    void clear(const working* w) override {
        collector::clear(w);
        working_ = w != nullptr;
        if (working_) doc_.clear(w);
    }
    void label(const shell::label& l) override {
        collector::label(l);
        if (working_) doc_.label(l);
    }
    void show(const ratmat::rmatrix* m) override {
        collector::show(m);
        if (working_) doc_.show(m);
    }
    void augmented(const ratmat::rmatrix* m) override {
        if (working_) doc_.augmented(m);
    }
    void transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                    const ratmat::rmatrix* after) override {
        if (working_) doc_.transition(ops, before, l, after);
    }
    void note(const sentence& s) override {
        if (working_) doc_.note(s);
    }

private:
    void computed(const shell::label& l, const ratmat::rmatrix* m) override {
        doc_.label(l);
        doc_.show(m);
    }
    handout& doc_;
    bool working_ = false;
};

struct sheet {
    int count;
    std::uint32_t seeds[most_exercises];
};

// The seed of each exercise: from the first on, the next that does not
// stop at a zero pivot and gives values no exercise before it has; false,
// after a usage error, where there is none.
bool chooseseeds(const program& p, const options& o, std::uint32_t first, char** argv, sheet& s) {
    std::uint64_t hashes[most_exercises];
    const bool drawn = anydrawn(p, o);
    std::uint32_t seed = first;
    for (int i = 0; i < s.count; ++i) {
        bool found = false;
        for (int t = 0; t < tries && !found; ++t, ++seed) {
            seedrandom(seed);
            const dimensions size = demonstrationsize(p, o, argv);
            fingerprint f;
            pivotstop stop;
            demo(p, size.rows, size.columns, o.values, f, {.probe = &stop});
            if (stop.stops && !drawn) {
                usageerror(p, "option '--matrix': ", stop.matrix, " ",
                           stop.singular ? "has no inverse (its determinant is 0)"
                                         : "needs a row exchange to be inverted, which the method shown does not make",
                           "; every exercise of a worksheet must be one the method shown can do");
                return false;
            }
            if (stop.stops) continue;
            bool again = false;
            for (int j = 0; j < i && drawn; ++j) again = again || hashes[j] == f.value();
            if (again) continue;
            hashes[i] = f.value();
            s.seeds[i] = seed;
            found = true;
        }
        if (!found) {
            usageerror(p, "option '--count': only ", i, " different exercises found (asked for ", s.count, ")");
            return false;
        }
    }
    return true;
}

}  // namespace

int writeworksheet(const program& p, const options& o, std::uint32_t seed, char** argv) {
    sheet s{o.count, {}};
    if (!chooseseeds(p, o, seed, argv, s)) return 2;
    handout doc(p, o.style, 1);
    // Exercise i's heading at level and its command; then the generator as
    // its demonstration starts, and that demonstration's size.
    const auto begin = [&](int i, int level) {
        char heading[32];
        std::snprintf(heading, sizeof heading, "Exercise %d", i + 1);
        doc.heading(heading, level, false);
        commandline command;
        repeatcommand(p, o, s.seeds[i], argv, command);
        doc.command(command.text());
        seedrandom(s.seeds[i]);
        return demonstrationsize(p, o, argv);
    };
    doc.worksheettitle(s.count);
    for (int i = 0; i < s.count; ++i) {
        const dimensions size = begin(i, 1);
        sentence show;
        show.words("Show that ").term(p.demo->statement, p.demo->maths).words(" for");
        doc.paragraph(show);
        exercise e(doc);
        demo(p, size.rows, size.columns, o.values, e);
        sentence find;
        find.words("Find each of these:");
        doc.paragraph(find);
        for (const collector::asked& a : e.asks()) doc.asked(a.text, a.maths, a.rows, a.columns);
    }
    doc.heading("Answers", 1, true);
    for (int i = 0; i < s.count; ++i) {
        const dimensions size = begin(i, 2);
        answers a(doc);
        demo(p, size.rows, size.columns, o.values, a, {.steps = o.steps});
    }
    doc.end();
    return written(p);
}

}  // namespace shell
