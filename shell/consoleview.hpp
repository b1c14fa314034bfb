#pragma once
// The console's view of the screens: what the user watches, a key at each
// pause. The text handouts write the same bytes.

#include <cstddef>

#include <shell/program.hpp>
#include <shell/screens.hpp>

namespace shell {

class consolescreens final : public screens {
public:
    explicit consolescreens(const program& p) : p_(p) {}
    void demonstration(int) override {}
    void clear(const working* w) override;
    void pause() override;
    void kline(ratmat::fraction k) override;
    void label(const shell::label& l) override;
    void show(const ratmat::rmatrix* m) override;
    void augmented(const ratmat::rmatrix* m) override;
    void transition(std::span<const rowop> ops, const ratmat::rmatrix* before, const shell::label& l,
                    const ratmat::rmatrix* after) override;
    void note(const sentence& s) override;
    void stopping(const sentence&) override {}  // the console keeps the library's message alone
    bool explainsstops() const override { return false; }

private:
    const program& p_;
};

// A value as the program's style writes it: "n/d", or the numerator alone in
// the integer style. At most size - 1 characters.
void stylevalue(const program& p, ratmat::fraction f, char* text, int size);

// Text the console places by blanks and line breaks, on one line: each line
// break a blank, each run of blanks one, none at either end. At most
// size - 1 characters; returns their number.
std::size_t oneline(const char* text, char* line, std::size_t size);

// A row operation as the console writes it: "R2 := R2 - 3/2 R1", "R1 := 1/2 R1".
void rowoptext(const program& p, const rowop& op, char* text, int size);

}  // namespace shell
