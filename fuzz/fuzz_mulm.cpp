// mulm on matrices of whole members below 2^63, up to 4 x 4 by 4 x 4: every
// entry is the exact sum of products, each term and each partial sum in the
// exact normal form (the oracle's), or the call fails with the library's
// message exactly when one of them cannot be held; where the plain
// doubles stay exact, the entries are theirs bit for bit.

#include <string>

#include "arith.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bytes in(data, size);
    const std::uint8_t shape = in.byte();
    const int rows = 1 + shape % 4;
    const int inner = 1 + (shape / 4) % 4;
    const int columns = 1 + (shape / 16) % 4;
    // Small members mostly, so that long sums of products stay in range.
    const bool small = (shape & 0x40) != 0;
    const auto member = [&] {
        return small ? static_cast<double>(static_cast<std::int8_t>(in.byte())) : in.whole();
    };
    fuzz::matrix a = fuzz::make_matrix(rows, inner);
    fuzz::matrix b = fuzz::make_matrix(inner, columns);
    fuzz::matrix c = fuzz::make_matrix(rows, columns);
    for (fuzz::matrix* m : {&a, &b})
        for (int r = 0; r < m->rows; ++r)
            for (int k = 0; k < m->columns; ++k) m->set(r, k, {member(), member()});
    const fuzz::matrix a0 = a, b0 = b;

    ratmat::rmatrix ra = a.record(), rb = b.record(), rc = c.record();
    const fuzz::outcome run = fuzz::guarded([&] { ratmat::mulm(&ra, &rb, &rc); });

    std::string what = "mulm(";
    for (const fuzz::matrix* m : {&a0, &b0}) {
        what += m == &a0 ? "[" : ", [";
        for (int r = 0; r < m->rows; ++r)
            for (int k = 0; k < m->columns; ++k) {
                const ratmat::fraction f = m->at(r, k);
                what += (k == 0 ? (r == 0 ? "" : "; ") : " ") + fuzz::show(f.numerator, f.denominator);
            }
        what += "]";
    }
    what += ")";

    std::vector<fuzz::expected> want;
    bool fails = false;
    for (int i = 0; i < rows && !fails; ++i)
        for (int j = 0; j < columns && !fails; ++j) {
            std::vector<ratmat::fraction> left, right;
            for (int k = 0; k < inner; ++k) {
                left.push_back(a0.at(i, k));
                right.push_back(b0.at(k, j));
            }
            want.push_back(fuzz::model_dot(left, right));
            fails = want.back().too_large;
        }
    if (fails) {
        fuzz::expect_failure(what.c_str(), run, oracle::too_large_stop("mulm"));
        return 0;
    }
    fuzz::expect_return(what.c_str(), run);
    if (a.data != a0.data || b.data != b0.data) fuzz::fault("%s changed an operand", what.c_str());

    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const std::string entry = what + " at (" + std::to_string(i) + ", " + std::to_string(j) + ")";
            const ratmat::fraction got = c.at(i, j);
            fuzz::expect_entry(entry.c_str(), want[static_cast<std::size_t>(i * columns + j)], got);

            // The plain computation: a running sum through addf of the raw terms.
            fuzz::literal lit;
            ratmat::fraction sum{0.0, 1.0};
            bool defined = true;
            mpq_class exact = 0;
            for (int k = 0; k < inner; ++k) {
                const ratmat::fraction x = a0.at(i, k), y = b0.at(k, j);
                lit.take(x.numerator), lit.take(x.denominator), lit.take(y.numerator), lit.take(y.denominator);
                sum = lit.addf(sum, {lit.mul(x.numerator, y.numerator), lit.mul(x.denominator, y.denominator)});
                defined = defined && x.denominator != 0 && y.denominator != 0;
                if (defined)
                    exact += fuzz::value(x.numerator, x.denominator) * fuzz::value(y.numerator, y.denominator);
            }
            if (lit.exact && !fuzz::same_as_plain(sum, got))
                fuzz::fault("%s gave %s, the exact doubles give %s", entry.c_str(),
                            fuzz::show(got.numerator, got.denominator).c_str(),
                            fuzz::show(sum.numerator, sum.denominator).c_str());
            if (defined && fuzz::value(got.numerator, got.denominator) != exact)
                fuzz::fault("%s gave %s, not the exact value", entry.c_str(),
                            fuzz::show(got.numerator, got.denominator).c_str());
        }
    return 0;
}
