#pragma once
// The screens as the page's typeset view receives them: one JSON object a
// line, handed to the page as each is written.
//
//   {"demonstration":N}                       a demonstration begins (from 0)
//   {"clear":null} / {"clear":WORKING}        a screen begins: the identity's,
//                                             or the working of an inverse
//   {"pause":null}
//   {"k":VALUE}
//   {"label":LABEL}
//   {"matrix":MATRIX} / {"augmented":MATRIX}
//   {"transition":{"ops":[{"text":T,"maths":M}...],"before":MATRIX,"label":LABEL,"after":MATRIX}}
//   {"note":SENTENCE} / {"stopping":SENTENCE}
//
// WORKING   {"of":TERM,"found":TERM}
// TERM      {"text":T,"maths":M}
// LABEL     {"text":T,"maths":M}: the console's text, one line, aligning blanks gone
// MATRIX    {"rows":R,"columns":C,"entries":[VALUE...]}, row by row
// VALUE     {"sign":"-" or "","numerator":DIGITS,"denominator":DIGITS or ""
//            (whole),"stored":[N,D]}: as typeset, and as stored ("%.0f" each)
// SENTENCE  [{"text":T} or {"text":T,"maths":M}...]
// Maths is in the notation of shell/screens.hpp.

#include <shell/program.hpp>
#include <shell/screens.hpp>

namespace web {

class eventscreens final : public shell::screens {
public:
    explicit eventscreens(const shell::program& p) : p_(p) {}
    void demonstration(int number) override;
    void clear(const shell::working* w) override;
    void pause() override;
    void kline(ratmat::fraction k) override;
    void label(const shell::label& l) override;
    void show(const ratmat::rmatrix* m) override;
    void augmented(const ratmat::rmatrix* m) override;
    void transition(std::span<const shell::rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                    const ratmat::rmatrix* after) override;
    void note(const shell::sentence& s) override;
    void stopping(const shell::sentence& why) override;
    bool explainsstops() const override { return true; }

private:
    void matrixevent(const char* kind, const ratmat::rmatrix* m);
    const shell::program& p_;
};

}  // namespace web
