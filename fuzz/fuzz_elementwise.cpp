// addm, subm or smulm (ROUTINE 0, 1, 2) on matrices of whole members below
// 2^63, up to 3 x 3, the result on its own storage or on an operand's. Every
// entry is the exact one in normal form, or the call fails with the library's
// message exactly when some entry cannot be held; operands of different sizes
// fail with the routine's size message; where the plain doubles stay exact,
// the entries are theirs bit for bit.

#include <string>

#include "arith.hpp"

#ifndef ROUTINE
#error "ROUTINE selects the routine: 0 addm, 1 subm, 2 smulm"
#endif

namespace {

constexpr const char* names[] = {"addm", "subm", "smulm"};
constexpr const char* size_texts[] = {
    "\n addm() error - matrices different sizes\n Press a key to continue",
    "\n subm() error - matrices different sizes\n Press a key to continue",
    ""};
constexpr int sign = ROUTINE == 1 ? -1 : +1;

fuzz::matrix fill(fuzz::bytes& in, int rows, int columns) {
    fuzz::matrix m = fuzz::make_matrix(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) m.set(r, c, {in.whole(), in.whole()});
    return m;
}

std::string describe(const fuzz::matrix& m) {
    std::string s = "[";
    for (int r = 0; r < m.rows; ++r) {
        if (r > 0) s += "; ";
        for (int c = 0; c < m.columns; ++c) {
            const ratmat::fraction f = m.at(r, c);
            s += (c > 0 ? " " : "") + fuzz::show(f.numerator, f.denominator);
        }
    }
    return s + "]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t shape = in.byte();
    const int rows = 1 + shape % 3;
    const int columns = 1 + (shape / 3) % 3;
    // 0: the result on its own storage; 1: on a; 2: on b; 3: sizes that differ.
    const int layout = (shape / 9) % 4;
    const double kn = in.whole(), kd = in.whole();

    fuzz::matrix a = fill(in, rows, columns);
    fuzz::matrix b = ROUTINE == 2 ? a : fill(in, rows, columns);
    fuzz::matrix c = fuzz::make_matrix(rows, columns);
    if (layout == 3 && ROUTINE != 2) {
        // One of b and c gets another shape, possibly with as many entries.
        const std::uint8_t which = in.byte();
        int r = 1 + which % 3, k = 1 + (which / 3) % 3;
        if (r == rows && k == columns) r = rows % 3 + 1;
        fuzz::matrix& odd = (which / 9) % 2 ? b : c;
        odd = (which / 9) % 2 ? fill(in, r, k) : fuzz::make_matrix(r, k);
    }
    const fuzz::matrix a0 = a, b0 = b;

    ratmat::rmatrix ra = a.record(), rb = b.record(), rc = c.record();
    ratmat::rmatrix* result = layout == 1 ? &ra : layout == 2 && ROUTINE != 2 ? &rb : &rc;
    const fuzz::outcome run = fuzz::guarded([&] {
        if constexpr (ROUTINE == 0) ratmat::addm(&ra, &rb, result);
        if constexpr (ROUTINE == 1) ratmat::subm(&ra, &rb, result);
        if constexpr (ROUTINE == 2) ratmat::smulm(kn, kd, &ra, result);
    });
    std::string what = std::string(names[ROUTINE]) + "(" +
                       (ROUTINE == 2 ? fuzz::show(kn, kd) : describe(a0)) + ", " +
                       (ROUTINE == 2 ? describe(a0) : describe(b0)) + ")";

    if (layout == 3 && ROUTINE != 2) {
        fuzz::expect_failure(what.c_str(), run, size_texts[ROUTINE]);
        return 0;
    }

    // The model of every entry, from the operands as they were.
    std::vector<fuzz::expected> want;
    bool fails = false;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            const fuzz::expected e = ROUTINE == 2 ? fuzz::model_scale(a0.at(r, k), kn, kd)
                                                  : fuzz::model_combine(a0.at(r, k), b0.at(r, k), sign);
            fails = fails || e.too_large;
            want.push_back(e);
        }
    if (fails) {
        fuzz::expect_failure(what.c_str(), run, oracle::too_large_stop(names[ROUTINE]));
        return 0;
    }
    fuzz::expect_return(what.c_str(), run);

    const fuzz::matrix& out = layout == 1 ? a : layout == 2 && ROUTINE != 2 ? b : c;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            const std::string entry = what + " at (" + std::to_string(r) + ", " + std::to_string(k) + ")";
            const ratmat::fraction got = out.at(r, k);
            fuzz::expect_entry(entry.c_str(), want[static_cast<std::size_t>(r * columns + k)], got);

            const ratmat::fraction x = a0.at(r, k), y = b0.at(r, k);
            fuzz::literal lit;
            lit.take(kn), lit.take(kd), lit.take(x.numerator), lit.take(x.denominator);
            lit.take(y.numerator), lit.take(y.denominator);
            const ratmat::fraction plain = ROUTINE == 2 ? lit.scale(x, kn, kd) : lit.combine(x, y, sign);
            if (lit.exact && !fuzz::same_as_plain(plain, got))
                fuzz::fault("%s gave %s, the exact doubles give %s", entry.c_str(),
                            fuzz::show(got.numerator, got.denominator).c_str(),
                            fuzz::show(plain.numerator, plain.denominator).c_str());

            // The value, straight from GMP.
            const bool defined = ROUTINE == 2 ? x.denominator != 0 && kd != 0
                                              : x.denominator != 0 && y.denominator != 0;
            if (!defined) continue;
            mpq_class exact = fuzz::value(x.numerator, x.denominator);
            if (ROUTINE == 2)
                exact *= fuzz::value(kn, kd);
            else
                exact += sign * fuzz::value(y.numerator, y.denominator);
            if (fuzz::value(got.numerator, got.denominator) != exact)
                fuzz::fault("%s gave %s, not the exact value", entry.c_str(),
                            fuzz::show(got.numerator, got.denominator).c_str());
        }
    return 0;
}
