/*
 * Both ways of starting a program, run to its end or fed by hand, build their launch through one
 * helper, so name, arguments and seed are set alike.
 */
#include "harness.hpp"

namespace e2e {

namespace {

runner::launch of(std::string_view name, const std::vector<std::string>& args, long seed) {
    runner::launch how;
    how.program = std::string(name);
    how.args = args;
    how.seed = seed;
    return how;
}

}  // namespace

Result run(std::string_view name, const std::vector<std::string>& args, std::string_view input,
           long seed, std::chrono::milliseconds limit, runner::seeding by) {
    runner::launch how = of(name, args, seed);
    how.input = std::string(input);
    how.limit = limit;
    how.seed_by = by;
    // 16 * 1,048,576 = 16,777,216; a Session keeps the launch's default here, as for limit and
    // seeding.
    how.output_cap = 16u << 20;
    return runner::run(how);
}

Session::Session(std::string_view name, const std::vector<std::string>& args, long seed)
    : runner::session(of(name, args, seed)) {}

}  // namespace e2e
