// The shell runs a demonstration inside the test's own process, from the
// catalogue of the descriptions: the same bytes and status as the program
// started as a child, and as the model says.

#include <programs/catalog.hpp>
#include <ratmat/failure.hpp>
#include <shell/run.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common.hpp"

namespace e2e {
namespace {

struct InProcess {
    std::string out;
    int status = -1;
};

// shell::run with standard input read from a file holding input and standard
// output caught in another.
InProcess run_in_process(const shell::program& p, const std::vector<std::string>& args,
                         const std::string& input) {
    char path[] = "/tmp/ratmat-in-process-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) std::abort();
    close(fd);
    if (std::freopen(path, "r", stdin) == nullptr) std::abort();
    unlink(path);

    std::vector<std::string> words{p.name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    const int saved = dup(fileno(stdout));
    dup2(fileno(sink), fileno(stdout));
    InProcess r;
    r.status = shell::run(p, static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::rewind(sink);
    for (int c; (c = std::fgetc(sink)) != EOF;) r.out.push_back(static_cast<char>(c));
    std::fclose(sink);
    if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
    return r;
}

TEST(InProcess, EveryProgramPrintsWhatItPrintsAsAChild) {
    ASSERT_EQ(std::size(::programs::all), oracle::programs().size());
    for (const shell::program* description : ::programs::all) {
        const Program& p = program(description->name);
        SCOPED_TRACE(std::string(p.name));
        const std::string input = returns(p, 2);
        // A zero pivot would end this process: a seed whose two demonstrations end well.
        const long seed = seed_where(p.name, {}, input, [](const Expected& e) {
            return e.status == 0 && e.inputs.size() == 2;
        });
        ASSERT_GT(seed, 0);
        const InProcess here = run_in_process(*description, {"--seed=" + std::to_string(seed)}, input);
        const Checked child = check(p.name, {}, seed, input);
        EXPECT_TRUE(child.matches());
        EXPECT_TRUE(same_bytes(child.actual.out, here.out));
        EXPECT_EQ(here.status, child.actual.status);
    }
}

// The handouts too, as the web page makes them: shell::run returns, the
// library's failure path is its own again, and a second run in the same
// process starts afresh.
TEST(InProcess, HandoutsAreThoseOfTheProgramsAsChildren) {
    for (const shell::program* description : ::programs::all) {
        const Program& p = program(description->name);
        SCOPED_TRACE(std::string(p.name));
        const long seed = seed_where(p.name, {}, returns(p, 2), [](const Expected& e) {
            return e.status == 0 && e.inputs.size() == 2;
        });
        ASSERT_GT(seed, 0);
        for (const char* format : {"--handout=text", "--handout=markdown", "--handout=latex"}) {
            const std::vector<std::string> args{format, "--count=2", "--seed=" + std::to_string(seed)};
            const InProcess here = run_in_process(*description, args, "");
            EXPECT_EQ(here.status, 0);
            EXPECT_EQ(ratmat::setfailurestop(nullptr), nullptr) << "the handout's stop left in place";
            EXPECT_EQ(run_in_process(*description, args, "").out, here.out);
            const Result child = run(p.name, {format, "--count=2"}, "", seed);
            EXPECT_TRUE(same_bytes(child.out, here.out));
        }
    }
}

}  // namespace
}  // namespace e2e
