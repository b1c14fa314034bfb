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

struct failure_case {
    const char* name;
    std::string output;
};
void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

runner::launch driver(const char* name, bool replaced = false) {
    runner::launch how;
    how.program = RATMAT_FAILURE_DRIVER;
    how.args = {name};
    if (replaced) how.args.emplace_back("replaced");
    return how;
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
    const std::string& prompt = c.output.ends_with(pivot_prompt) ? pivot_prompt : press;
    ASSERT_TRUE(c.output.ends_with(prompt));
    const std::string message = c.output.substr(0, c.output.size() - prompt.size());
    runner::session d(driver(c.name, true));
    ASSERT_TRUE(d.started());
    EXPECT_EQ(d.await_exit(), 1) << d.output();
    EXPECT_EQ(d.output(), "[" + message + "|" + prompt + "]");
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
        failure_case{"large-detm", too_large("detm")}),
    [](const ::testing::TestParamInfo<failure_case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace
