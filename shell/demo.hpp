#pragma once
// One demonstration of a program's identity.

#include <ratmat/fraction.hpp>
#include <ratmat/matrix.hpp>
#include <shell/program.hpp>
#include <shell/values.hpp>

namespace shell {

// Where the screens of a demonstration go, step by step.
class screens {
public:
    virtual void clear() = 0;                           // a screen begins
    virtual void pause() = 0;                           // between two screens
    virtual void kline(ratmat::fraction k) = 0;         // the value of k and its label
    virtual void label(const step& st) = 0;             // before the computation of st
    virtual void show(const ratmat::rmatrix* m) = 0;    // after it

protected:
    ~screens() = default;
};

// The console's: the screens as the user watches them, a key at each pause.
class consolescreens final : public screens {
public:
    explicit consolescreens(const program& p) : p_(p) {}
    void clear() override;
    void pause() override;
    void kline(ratmat::fraction k) override;
    void label(const step& st) override;
    void show(const ratmat::rmatrix* m) override;

private:
    const program& p_;
};

// Reserves the identity's matrices for rows x columns (n x n when square),
// draws the random inputs, puts the given values in place of the drawn ones
// and runs the steps of the screens into out.
void demo(const program& p, int rows, int columns, const given& values, screens& out);

}  // namespace shell
