/*
 * Settles the size of a demonstration and writes the command that repeats it. In both, given
 * matrices take precedence over the size arguments.
 */
#include <shell/command.hpp>

#include <shell/values.hpp>

namespace shell {

dimensions demonstrationsize(const program& p, const options& o, char** argv) {
    // Given matrices bring their size; nothing is drawn for it.
    return o.values.matrices_given() ? o.values.size() : choosesize(*p.size, o.operands + 1, argv);
}

// A missing scalar counts only where the demonstration uses one; otherwise given matrices alone
// leave nothing to draw, and repeatcommand omits the seed.
bool anydrawn(const program& p, const options& o) {
    const given& g = o.values;
    return !g.matrices_given() || (p.demo->scalar && !g.scalar);
}

void repeatcommand(const program& p, const options& o, std::uint32_t seed, const char* const* argv,
                   commandline& c) {
    const given& g = o.values;
    c.put("%s", p.name);
    if (anydrawn(p, o)) c.put(" --seed %lu", static_cast<unsigned long>(seed));
    if (o.steps) c.put(" --steps");
    char value[48];
    if (g.scalar) {
        writevalue(value, sizeof value, g.k.numerator, g.k.denominator);
        c.put(" --scalar %s", value);
    }
    if (g.matrices_given()) {
        const auto& inputs = p.demo->inputs;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const givenmatrix& m = g.matrices[i];
            c.put(" --matrix \"%s=", inputs[i].name);
            for (int r = 0; r < m.rows; ++r)
                for (int col = 0; col < m.columns; ++col) {
                    const ratmat::fraction e = m.at(r, col);
                    writevalue(value, sizeof value, e.numerator, e.denominator);
                    // No separator precedes the first entry; a later row opens with a semicolon.
                    // Rows 1 2 and 3 4 come out as 1 2; 3 4.
                    c.put("%s%s", col > 0 ? " " : r > 0 ? "; " : "", value);
                }
            c.put("\"");
        }
        // The matrices carry their own size, so no size arguments follow.
        return;
    }
    dimensions size{};
    // Sizes are written only where the arguments supplied them, and the second only for a program
    // that takes two.
    if (givensize(*p.size, o.operands + 1, argv, size)) {
        c.put(" %d", size.rows);
        if (p.size->dimensions == 2) c.put(" %d", size.columns);
    }
}

}  // namespace shell
