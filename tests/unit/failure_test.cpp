// The failure paths as the user meets them: the driver runs one failing call
// with a pipe as its standard input; its output must be exactly the message,
// it must wait for a key, and one character (or the end of input) must end it
// with status 1. A stop put in place of that ending gets the message and the
// prompt apart, and the process ends with status 1 without reading.

#include <gtest/gtest.h>

#include <oracle/texts.hpp>
#include <runner.hpp>

#include <string>

namespace {

using namespace std::chrono_literals;

const std::string press = "\n Press a key to continue";
const std::string pivot = oracle::pivot_stop;
const std::string pivot_prompt = "\n\n Press a key to continue \n";
const auto too_large = oracle::too_large_stop;
const std::string mulm_small = "\n mulm() error - result matrix smaller than the product" + press;
const std::string mulm_shared = "\n mulm() error - result matrix on an operand's storage" + press;
const std::string smulm_small = "\n smulm() error - result matrix smaller than the operand" + press;
std::string sizes(const std::string& routine) { return "\n " + routine + "() error - matrices different sizes" + press; }
std::string square(const std::string& routine) { return "\n " + routine + "() error - matrix must be square" + press; }
std::string shared(const std::string& routine) { return "\n " + routine + "() error - matrices share storage" + press; }

struct failure_case {
    const char* name;
    std::string output;
};
void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

// The driver on one case; stop: "replaced" or "thrown" for a stop of its own.
runner::launch driver(const char* name, const char* stop = nullptr) {
    runner::launch how;
    how.program = RATMAT_FAILURE_DRIVER;
    how.args = {name};
    if (stop != nullptr) how.args.emplace_back(stop);
    return how;
}

// The case's message and prompt apart.
std::pair<std::string, std::string> texts(const failure_case& c) {
    const std::string& prompt = c.output.ends_with(pivot_prompt) ? pivot_prompt : press;
    EXPECT_TRUE(c.output.ends_with(prompt));
    return {c.output.substr(0, c.output.size() - prompt.size()), prompt};
}

class FailurePath : public ::testing::TestWithParam<failure_case> {};

TEST_P(FailurePath, ShowsItsMessageWaitsForOneKeyAndEndsWithStatusOne) {
    const auto& c = GetParam();
    runner::session d(driver(c.name));
    ASSERT_TRUE(d.started());
    d.await_size(c.output.size());
    ASSERT_EQ(d.output(), c.output) << "before the key";
    // Nothing more comes and the driver waits for its key.
    EXPECT_TRUE(d.quiet_for(200ms)) << "ended or printed on without waiting for a key";
    EXPECT_EQ(d.output(), c.output) << "output while waiting";
    d.send("k");  // one character, no Return
    EXPECT_EQ(d.await_exit(), 1);
    EXPECT_EQ(d.output(), c.output);
}

TEST_P(FailurePath, EndsWithStatusOneAtEndOfInput) {
    const auto& c = GetParam();
    runner::session d(driver(c.name));
    ASSERT_TRUE(d.started());
    d.close_input();
    EXPECT_EQ(d.await_exit(), 1);
    EXPECT_EQ(d.output(), c.output);
}

// The input stays open and empty: a read would wait until the deadline.
TEST_P(FailurePath, AReplacedStopGetsMessageAndPromptAndNothingIsRead) {
    const auto& c = GetParam();
    const auto [message, prompt] = texts(c);
    runner::session d(driver(c.name, "replaced"));
    ASSERT_TRUE(d.started());
    EXPECT_EQ(d.await_exit(), 1) << d.output();
    EXPECT_EQ(d.output(), "[" + message + "|" + prompt + "]");
}

// A stop that throws leaves the routine to its caller, which catches the
// texts and goes on: the same call again, with the default ending back,
// fails as before and waits for its key.
TEST_P(FailurePath, AThrownStopLeavesTheRoutineToItsCaller) {
    const auto& c = GetParam();
    const auto [message, prompt] = texts(c);
    const std::string caught = "{" + message + "|" + prompt + "}";
    runner::session d(driver(c.name, "thrown"));
    ASSERT_TRUE(d.started());
    d.await_size(caught.size() + c.output.size());
    ASSERT_EQ(d.output(), caught + c.output);
    EXPECT_TRUE(d.quiet_for(100ms)) << "ended without waiting for a key";
    d.send("k");
    EXPECT_EQ(d.await_exit(), 1);
    EXPECT_EQ(d.output(), caught + c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailurePath,
    ::testing::Values(
        failure_case{"copym", "\n copym() error - matrices different sizes" + press},
        failure_case{"mid", "\n mid() error - matrix must be square" + press},
        failure_case{"addm-rows", "\n addm() error - matrices different sizes" + press},
        failure_case{"addm-width", "\n addm() error - matrices different sizes" + press},
        failure_case{"addm-result-rows", "\n addm() error - matrices different sizes" + press},
        failure_case{"addm-result-width", "\n addm() error - matrices different sizes" + press},
        failure_case{"subm", "\n subm() error - matrices different sizes" + press},
        failure_case{"transpose-dest-rows", "\n transpose() error - dest matrix rows must = source matrix cols" + press},
        failure_case{"transpose-source-rows", "\n transpose() error - source matrix rows must = dest matrix cols" + press},
        failure_case{"pivot-first-column", pivot},
        failure_case{"pivot-singular", pivot},
        failure_case{"pivot-row-exchange", pivot},
        failure_case{"pivot-negative-zero", pivot},
        failure_case{"large-addf", too_large("addf")},
        failure_case{"large-addm", too_large("addm")},
        failure_case{"large-limit", too_large("addm")},
        failure_case{"large-subm", too_large("subm")},
        failure_case{"large-smulm", too_large("smulm")},
        failure_case{"large-mulm-term", too_large("mulm")},
        failure_case{"large-mulm-sum", too_large("mulm")},
        failure_case{"large-elementary", too_large("elimdown")},
        failure_case{"detm-square", "\n detm() error - matrix must be square" + press},
        failure_case{"detm-work", "\n detm() error - matrices different sizes" + press},
        failure_case{"detm-apart", "\n detm() error - work matrix on the source's storage" + press},
        failure_case{"large-detm", too_large("detm")},
        failure_case{"mulm-inner", "\n mulm() error - left matrix cols must <= right matrix rows" + press},
        failure_case{"mulm-result-rows", mulm_small},
        failure_case{"mulm-result-columns", mulm_small},
        failure_case{"mulm-on-left", mulm_shared},
        failure_case{"mulm-on-right", mulm_shared},
        failure_case{"mulm-on-left-last-row", mulm_shared},
        failure_case{"mulm-on-right-last-row", mulm_shared},
        failure_case{"copym-narrow", "\n copym() error - matrices different sizes" + press},
        failure_case{"smulm-rows", smulm_small},
        failure_case{"smulm-columns", smulm_small},
        failure_case{"swaprows-below", "\n swaprows() error - row outside the matrix" + press},
        failure_case{"swaprows-beyond", "\n swaprows() error - row outside the matrix" + press},
        failure_case{"augm-source", sizes("augm")},
        failure_case{"augm-identity", sizes("augm")},
        failure_case{"augm-rows", sizes("augm")},
        failure_case{"augm-columns", sizes("augm")},
        failure_case{"rhalfm-augmented", sizes("rhalfm")},
        failure_case{"rhalfm-rows", sizes("rhalfm")},
        failure_case{"rhalfm-columns", sizes("rhalfm")},
        // The source, then each of the other nine wrongly shaped in turn.
        failure_case{"invm-shape-0", square("invm")},
        failure_case{"invm-shape-1", sizes("invm")},
        failure_case{"invm-shape-2", sizes("invm")},
        failure_case{"invm-shape-3", sizes("invm")},
        failure_case{"invm-shape-4", sizes("invm")},
        failure_case{"invm-shape-5", sizes("invm")},
        failure_case{"invm-shape-6", sizes("invm")},
        failure_case{"invm-shape-7", sizes("invm")},
        failure_case{"invm-shape-8", sizes("invm")},
        failure_case{"invm-shape-9", sizes("invm")},
        failure_case{"invmsteps-shape-0", square("invmsteps")},
        failure_case{"invmsteps-shape-7", sizes("invmsteps")},
        failure_case{"invmsteps-shape-9", sizes("invmsteps")},
        // One matrix's first row on another's storage.
        failure_case{"invm-apart-1-0", shared("invm")},
        failure_case{"invm-apart-0-9", shared("invm")},
        failure_case{"invm-apart-9-8", shared("invm")},
        failure_case{"invm-apart-4-6", shared("invm")},
        failure_case{"invm-apart-7-2", shared("invm")},
        failure_case{"invmsteps-apart-1-0", shared("invmsteps")},
        failure_case{"elimdown-shape-0", sizes("elimdown")},
        failure_case{"elimdown-shape-1", sizes("elimdown")},
        failure_case{"elimdown-shape-4", sizes("elimdown")},
        failure_case{"elimdown-shape-5", square("elimdown")},
        failure_case{"elimup-shape-2", sizes("elimup")},
        failure_case{"elimup-shape-3", sizes("elimup")},
        failure_case{"elimup-shape-5", square("elimup")}),
    [](const ::testing::TestParamInfo<failure_case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace
