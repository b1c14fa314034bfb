// The teacher's own values: --matrix NAME=ROWS and --scalar K in place of
// random ones, shown as typed; every bad value a usage error of its own.

#include <string>

#include "common.hpp"

namespace e2e {
namespace {

// "1 2; 3 -4/6" as a matrix, entries as written: the test's own reading.
Mat matrix(std::string_view rows) {
    // Reading starts with one row already open, so read[0] exists even for an empty text, and each
    // semicolon opens the next. The text must be well formed: the first row sets the number of
    // columns, and a shorter row later would be indexed past its end.
    std::vector<std::vector<Frac>> read(1);
    std::string word;
    auto flush = [&] {
        // Two blanks in a row, or a blank after a semicolon, arrive here with no word collected
        // and must not add an entry.
        if (word.empty()) return;
        const auto slash = word.find('/');
        // Without a slash, substr(0, npos) is the whole word and the denominator is 1. For "-4/6"
        // the numerator is -4 and the denominator 6, so the sign belongs to the numerator. A word
        // that does not start with a number makes stoll throw.
        const long long n = std::stoll(word.substr(0, slash));
        const long long d = slash == std::string::npos ? 1 : std::stoll(word.substr(slash + 1));
        Frac f = frac(n, d);
        // stoll reads "-0" as plain 0, so the sign has to be taken from the word itself; the
        // programs are expected to show it as typed.
        f.n.negative_zero = n == 0 && word[0] == '-';  // -0 as typed
        read.back().push_back(f);
        word.clear();
    };
    for (char c : rows) {
        // Only the blank and the semicolon separate here. Cases that type tabs or line breaks to
        // the program therefore write their expected matrix with plain blanks.
        if (c == ';') {
            flush();
            read.emplace_back();
        } else if (c == ' ') {
            flush();
        } else {
            word += c;
        }
    }
    // The last entry has no separator after it and would be lost without this call.
    flush();
    Mat m(static_cast<int>(read.size()), static_cast<int>(read[0].size()));
    for (int i = 0; i < m.rows; ++i)
        for (int c = 0; c < m.cols; ++c) m.at(i, c) = read[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
    return m;
}

// One accepted command line with the values it should lead to. args goes to the program as typed,
// while the model gets sizes and given instead, so the model never has to read the options and
// cannot share a mistake in reading them. label becomes part of the test's name: letters, digits
// and underscores only, and unique within the table.
struct GoodCase {
    std::string label;
    std::string_view name;
    std::vector<std::string> args;  // the options and any size arguments
    std::vector<std::string> sizes;  // the size arguments among them
    Given given;
    // 0 for a run that completes its demonstrations, 1 for one that a zero pivot stops.
    int status = 0;
};

// Each given lists the first matrix, the second matrix and the scalar, with {} for a value left to
// the seed or not used by the program. Programs with two matrices get both in every case, a rule
// the seed comparison in the test below relies on. 9007199254740991 is 2^53 - 1, the largest
// magnitude accepted; the table of bad values holds its neighbour.
std::vector<GoodCase> good_cases() {
    // Built directly from numerator and denominator, as matrix() builds its entries, so that 4/6
    // is expected as 4/6 and not as 2/3.
    const Frac four_sixths = frac(4, 6), minus_three = frac(-3, 1);
    return {
        {"whole_numbers", "flpsz", {"--matrix", "A=1 2; 3 -4", "--matrix", "B=0 -7; 5 9007199254740991"}, {},
         {matrix("1 2; 3 -4"), matrix("0 -7; 5 9007199254740991"), {}}},
        // Kept as typed: 4/6 is not reduced, +3 is 3, -0 is -0; blanks of any kind
        // and any number, blanks around the name, the = form.
        {"as_typed", "flpsq", {"--matrix= A =4/6\t-3 ;0 5/4", "--matrix", "B=1/2  -1/2;\n7 +3"}, {},
         {matrix("4/6 -3; 0 5/4"), matrix("1/2 -1/2; 7 3"), {}}},
        {"one_matrix_m", "flptq", {"--matrix", "m=1/3 -2 0/5; 4 5 6; -0 8/9 1"}, {},
         {matrix("1/3 -2 0/5; 4 5 6; -0 8/9 1"), {}, {}}},
        {"size_argument_agrees", "flpdz", {"4", "--matrix", "A=1 2 3 4; 5 6 7 8; 9 1 2 3; 4 5 6 7",
                                            "--matrix", "B=1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1"}, {"4"},
         {matrix("1 2 3 4; 5 6 7 8; 9 1 2 3; 4 5 6 7"), matrix("1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1"), {}}},
        // 7 is read as 4, the largest order.
        {"size_argument_clamped_agrees", "flppz", {"--matrix", "A=1 2; 3 4", "--matrix", "B=5 6; 7 8", "2"}, {"2"},
         {matrix("1 2; 3 4"), matrix("5 6; 7 8"), {}}},
        {"rows_and_columns", "nulaz", {"--matrix", "A=1 2 3; -4 5 -6", "2", "3"}, {"2", "3"},
         {matrix("1 2 3; -4 5 -6"), {}, {}}},
        {"one_row", "nulaq", {"--matrix", "A=1/2 0/3 -5 7/7 9"}, {}, {matrix("1/2 0/3 -5 7/7 9"), {}, {}}},
        {"one_column", "nulnz", {"--matrix", "A=1; 0; -3; 4; 5"}, {}, {matrix("1; 0; -3; 4; 5"), {}, {}}},
        {"order_one", "nulmz", {"--matrix", "A=-6"}, {}, {matrix("-6"), {}, {}}},
        {"order_five", "nulmq", {"--matrix", "A=1 2 3 4 5; 6 7 8 9 1/2; 1 1 1 1 1; 0 0 0 0 0; -1/3 2 3 4 5"}, {},
         {matrix("1 2 3 4 5; 6 7 8 9 1/2; 1 1 1 1 1; 0 0 0 0 0; -1/3 2 3 4 5"), {}, {}}},
        {"self_difference", "nulsq", {"--matrix", "A=3/6 -1"}, {}, {matrix("3/6 -1"), {}, {}}},
        // k drawn from the seed, A given.
        {"matrix_k_drawn", "flpkz", {"--matrix", "A=1 0; -2 3"}, {}, {matrix("1 0; -2 3"), {}, {}}},
        // k given, A drawn as without it.
        {"scalar_matrix_drawn", "flpkq", {"--scalar", "4/6"}, {}, {{}, {}, four_sixths}},
        {"scalar_and_matrix", "flpkq", {"--scalar=-3", "--matrix", "A=4/6 0; 1 -1/2"}, {},
         {matrix("4/6 0; 1 -1/2"), {}, minus_three}},
        {"scalar_zero", "flpkz", {"--scalar", "0", "3"}, {"3"}, {{}, {}, frac(0, 1)}},
        {"inverse_product", "rcpprz", {"--matrix", "A=2 1; 1 1", "--matrix", "B=1 2; 3 4"}, {},
         {matrix("2 1; 1 1"), matrix("1 2; 3 4"), {}}},
        {"inverse_fractions", "flprcpq", {"--matrix", "m=1/2 1/3; 1/4 1/5"}, {}, {matrix("1/2 1/3; 1/4 1/5"), {}, {}}},
        {"inverse_largest", "rcpprq", {"--matrix", "A=1 2 0; 0 1 0; 0 0 1", "--matrix", "B=2 0 0; 0 3 0; 1 0 1"}, {},
         {matrix("1 2 0; 0 1 0; 0 0 1"), matrix("2 0 0; 0 3 0; 1 0 1"), {}}},
        // A zero pivot in a given matrix stops the program as with a random one.
        {"zero_pivot_a", "rcpprz", {"--matrix", "A=0 1; 1 0", "--matrix", "B=1 2; 3 4"}, {},
         {matrix("0 1; 1 0"), matrix("1 2; 3 4"), {}}, 1},
        {"zero_pivot_product", "rcpprz", {"--matrix", "A=1 1; 0 1", "--matrix", "B=-1 1; 1 1"}, {},
         {matrix("1 1; 0 1"), matrix("-1 1; 1 1"), {}}, 1},
        {"singular_m", "flprcpz", {"--matrix", "m=1 2; 2 4"}, {}, {matrix("1 2; 2 4"), {}, {}}, 1},
    };
}

// The fixture holds no state; it only carries the case to the test.
class GivenValues : public ::testing::TestWithParam<GoodCase> {};

// Two demonstrations against the model with the given values, for two
// seeds: byte for byte, the given values as typed in both.
TEST_P(GivenValues, ShowTheValuesAsTypedInEveryDemonstration) {
    const GoodCase& c = GetParam();
    const Program& p = program(c.name);
    // Two demonstrations, because a given value has to hold beyond the first one.
    const std::string input = returns(p, 2);
    std::vector<std::string> out;
    for (long seed : {5L, 1234L}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Result r = run(c.name, c.args, input, seed);
        auto lines = help_lines(p, r.out);
        // The lines are dereferenced just below, so the test must stop here if the help screen
        // cannot be read. The message carries the first 400 bytes of output to show what came
        // instead.
        ASSERT_TRUE(lines) << describe(r) << r.out.substr(0, 400);
        // c.sizes stands in place of c.args: the model takes the given values ready made through
        // c.given and has no use for the option text.
        const Expected e = simulate(p, c.sizes, seed, input, *lines, c.given);
        EXPECT_TRUE(same_bytes(e.out, r.out));
        // Program and model are each held to the table's status. Comparing them only with each
        // other would let both be wrong in the same way.
        EXPECT_EQ(r.status, c.status) << describe(r);
        EXPECT_EQ(e.status, c.status);
        // This holds for status 1 as well: a stop at a zero pivot leaves standard error empty,
        // unlike a usage error.
        EXPECT_EQ(r.err, "");
        if (c.status == 0) {
            // A completed run must have one set of inputs for each demonstration. Cases that stop
            // early skip this block, since they need not show two.
            ASSERT_EQ(e.inputs.size(), 2u);
            const auto shown = parse(r.out);
            for (int cycle = 0; cycle < 2; ++cycle)
                if (c.given.a) {
                    // The byte comparison alone would pass if program and model printed the same
                    // wrong matrix. Here the matrix is read back from the program's output and set
                    // against the case, for each cycle; cases that give only a scalar have no
                    // matrix to look for.
                    const Shown* first = first_matrix(shown, cycle);
                    ASSERT_NE(first, nullptr);
                    // The number of entries is checked apart from the printed form, which is
                    // compared next in the program's own fraction style.
                    EXPECT_EQ(first->values().e.size(), c.given.a->e.size());
                    EXPECT_EQ(printm(first->values(), p.fraction_style()), printm(*c.given.a, p.fraction_style()));
                }
        }
        // A failed ASSERT above returns from the test, so the comparison after the loop runs only
        // when out holds both outputs.
        out.push_back(r.out);
    }
    // Every value given: the seed changes nothing. Something drawn: it does.
    const bool all_given = c.given.a && (p.identity != Identity::scalar || c.given.k);
    // The equality works in both directions, so partly drawn cases must differ between the two
    // seeds. Changing the seeds, or adding a case with few possible draws, can fail here merely
    // because both seeds happen to draw the same value.
    EXPECT_EQ(out[0] == out[1], all_given);
}

// The prefix makes the suite Table/GivenValues, which keeps it apart from the plain
// TEST(GivenValues, ...) below. Without a prefix both would share one suite name with different
// fixture classes, which gtest rejects.
INSTANTIATE_TEST_SUITE_P(Table, GivenValues, ::testing::ValuesIn(good_cases()),
                         [](const auto& info) { return info.param.label; });

// A given value replaces the drawn one and leaves the others as the seed
// draws them: the A of a run with --scalar is the A of the run without it.
TEST(GivenValues, LeaveTheOtherDrawsAsTheyWere) {
    const Program& p = program("flpkz");
    const std::string input = returns(p, 2);
    // Both runs use the same size, input and seed, so the --scalar option is the only difference
    // between them.
    const Result drawn = run("flpkz", {"3"}, input, 77);
    const Result given = run("flpkz", {"--scalar", "5", "3"}, input, 77);
    const auto a = parse(drawn.out), b = parse(given.out);
    // The second demonstration matters most: a draw left out in the first because k was given
    // would shift whatever is drawn after it.
    for (int cycle = 0; cycle < 2; ++cycle) {
        const Shown* x = find(a, cycle, "A :");
        const Shown* y = find(b, cycle, "A :");
        // find returns null when the label is not in that cycle, so this has to stop the test
        // before the texts are read.
        ASSERT_TRUE(x != nullptr && y != nullptr);
        EXPECT_EQ(x->text, y->text) << "cycle " << cycle;
    }
    // This shows that the option took effect, for otherwise two equal runs would pass the loop
    // above. The given 5 must stand before its label at exactly this spacing, four times over the
    // two demonstrations, so a change of layout changes this text too.
    EXPECT_EQ(count(given.out, "      5" + std::string(50, ' ') + "k :\n\n"), 4);
}

// ---------------------------------------------------------------- bad values

struct BadCase {
    // Like the labels of the good cases, this ends up in the test's name and must be unique within
    // its table.
    std::string label;
    std::string_view name;
    std::vector<std::string> args;
    // The full text of the first line after the name, compared exactly. refused adds the name in
    // front and the line about --help behind, so neither belongs here.
    std::string message;  // after "NAME: "
};

// Most cases hold one fault, but several also settle which fault wins. missing_denominator and
// unequal_rows leave out B and still expect the fault in A, so a matrix is judged before a missing
// one is reported. first_fault has a bad word, a zero denominator and rows of unequal length, and
// expects the word. The limit is tried from above for numerators of both signs, denominators and
// the scalar.
std::vector<BadCase> bad_cases() {
    // The prefix of messages about a value that was read. An option without its argument, or one
    // the program does not take, is reported without the colon, so those cases spell out their
    // message in full.
    const std::string m = "option '--matrix': ";
    const std::string k = "option '--scalar': ";
    // Only a short form of the option's name for the argument lists; each use is followed by the
    // argument it belongs to, except in no_value, where the missing argument is the fault.
    const std::string AB = "--matrix";
    return {
        // Entries.
        {"fraction_in_whole", "flpsz", {AB, "A=1 2; 1/2 4", AB, "B=1 2; 3 4"},
         m + "invalid entry '1/2' in matrix A: flpsz takes whole numbers, flpsq fractions"},
        {"fraction_in_whole_inverse", "rcpprz", {AB, "A=1 2; 3 4", AB, "B=2/1 0; 0 1"},
         m + "invalid entry '2/1' in matrix B: rcpprz takes whole numbers, rcpprq fractions"},
        {"slash_without_denominator_whole", "nulaz", {AB, "A=3/"},
         m + "invalid entry '3/' in matrix A: nulaz takes whole numbers, nulaq fractions"},
        {"zero_denominator", "flpsq", {AB, "A=1 2; 3/0 4", AB, "B=1 2; 3 4"},
         m + "invalid entry '3/0' in matrix A: a denominator of 0"},
        {"missing_denominator", "flpsq", {AB, "A=1 2; 3/ 4"}, m + "invalid entry '3/' in matrix A: no denominator"},
        {"word", "flpsq", {AB, "A=1 two; 3 4"}, m + "invalid entry 'two' in matrix A (a whole number or n/d)"},
        {"word_whole", "flptz", {AB, "m=1 2; x 4"}, m + "invalid entry 'x' in matrix m (a whole number)"},
        {"decimal_point", "flpsq", {AB, "A=1.5 2; 3 4"}, m + "invalid entry '1.5' in matrix A (a whole number or n/d)"},
        {"signed_denominator", "flpsq", {AB, "A=1/-2 2; 3 4"},
         m + "invalid entry '1/-2' in matrix A (a whole number or n/d)"},
        {"lone_sign", "nulsz", {AB, "A=- 2"}, m + "invalid entry '-' in matrix A (a whole number)"},
        {"two_slashes", "nulsq", {AB, "A=1/2/3"}, m + "invalid entry '1/2/3' in matrix A (a whole number or n/d)"},
        {"numerator_2_53", "flpsz", {AB, "A=9007199254740992 0; 0 1"},
         m + "invalid entry '9007199254740992' in matrix A: 2^53 or more in magnitude"},
        {"negative_2_53", "flpsz", {AB, "A=-9007199254740992 0; 0 1"},
         m + "invalid entry '-9007199254740992' in matrix A: 2^53 or more in magnitude"},
        {"denominator_2_53", "flpsq", {AB, "A=1/9007199254740992 0; 0 1"},
         m + "invalid entry '1/9007199254740992' in matrix A: 2^53 or more in magnitude"},
        {"far_beyond", "flpsq", {AB, "A=123456789012345678901234567890 0; 0 1"},
         m + "invalid entry '123456789012345678901234567890' in matrix A: 2^53 or more in magnitude"},
        // Rows and shapes.
        {"unequal_rows", "flpsz", {AB, "A=1 2; 3 4 5"}, m + "row 2 of matrix A has 3 entries, row 1 has 2"},
        {"short_row", "nulaz", {AB, "A=1 2 3; 4 5 6; 7"}, m + "row 3 of matrix A has 1 entry, row 1 has 3"},
        {"empty_row", "flpsz", {AB, "A=1 2; ; 3 4"}, m + "row 2 of matrix A is empty"},
        {"trailing_semicolon", "flpsz", {AB, "A=1 2; 3 4;"}, m + "row 3 of matrix A is empty"},
        {"no_entries", "flpsz", {AB, "A= "}, m + "matrix A has no entries"},
        {"not_square", "flpsz", {AB, "A=1 2 3; 4 5 6"}, m + "matrix A is 2 x 3; flpsz takes square matrices of order 2 to 4"},
        {"order_too_small", "flptq", {AB, "m=1"}, m + "matrix m is 1 x 1; flptq takes square matrices of order 2 to 4"},
        {"order_too_large", "rcpprq", {AB, "A=1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1"},
         m + "matrix A is 4 x 4; rcpprq takes square matrices of order 2 to 3"},
        {"too_many_columns", "nulaq", {AB, "A=1 2 3 4 5 6"},
         m + "matrix A is 1 x 6; nulaq takes 1 to 5 rows and 1 to 5 columns"},
        {"too_many_rows", "nulnz", {AB, "A=1;2;3;4;5;6"},
         m + "matrix A is 6 x 1; nulnz takes 1 to 5 rows and 1 to 5 columns"},
        {"order_six", "nulmz", {AB, "A=1 2 3 4 5 6; 1 2 3 4 5 6; 1 2 3 4 5 6; 1 2 3 4 5 6; 1 2 3 4 5 6; 1 2 3 4 5 6"},
         m + "matrix A is 6 x 6; nulmz takes square matrices of order 1 to 5"},
        {"sizes_differ", "flppq", {AB, "A=1 2; 3 4", AB, "B=1 2 3; 4 5 6; 7 8 9"},
         m + "matrix A is 2 x 2 and matrix B 3 x 3; flppq takes matrices of one size"},
        {"size_argument_differs", "flpsz", {AB, "A=1 2; 3 4", AB, "B=1 2; 3 4", "3"},
         m + "matrix A is 2 x 2, but the size argument is 3"},
        {"size_arguments_differ", "nulaz", {"2", "2", AB, "A=1 2 3; 4 5 6"},
         m + "matrix A is 2 x 3, but the size arguments are 2 2"},
        // Names.
        {"missing_matrix", "flpsz", {AB, "A=1 2; 3 4"}, m + "matrix B is missing; flpsz needs A and B"},
        {"missing_first", "rcpprq", {AB, "B=1 2; 3 4"}, m + "matrix A is missing; rcpprq needs A and B"},
        {"no_such_matrix", "flpsz", {AB, "C=1 2; 3 4"}, m + "flpsz has no matrix 'C' (its matrices are A and B)"},
        {"m_not_a", "flprcpz", {AB, "A=1 2; 3 4"}, m + "flprcpz has no matrix 'A' (its matrix is m)"},
        {"names_are_case_sensitive", "nulaz", {AB, "a=1 2"}, m + "nulaz has no matrix 'a' (its matrix is A)"},
        {"computed_matrix", "nulaz", {AB, "m0=0 0"}, m + "nulaz has no matrix 'm0' (its matrix is A)"},
        {"no_name", "flpsz", {AB, "1 2; 3 4"}, m + "'1 2; 3 4' names no matrix (NAME=ROWS, as in 'A=1 2; 3 4')"},
        {"empty_name", "flptz", {AB, " =1 2; 3 4"}, m + "' =1 2; 3 4' names no matrix (NAME=ROWS, as in 'm=1 2; 3 4')"},
        {"twice", "flpsz", {AB, "A=1 2; 3 4", AB, "B=1 2; 3 4", AB, "A=1 2; 3 4"}, m + "matrix A given twice"},
        {"no_value", "flpsz", {AB}, "option '--matrix' requires an argument"},
        // The first fault in reading order is the one reported.
        {"first_fault", "flpsq", {AB, "A=x 1/0; 1 2 3"}, m + "invalid entry 'x' in matrix A (a whole number or n/d)"},
        // The scalar.
        {"scalar_fraction_in_whole", "flpkz", {"--scalar", "1/2"},
         k + "invalid scalar '1/2': flpkz takes whole numbers, flpkq fractions"},
        {"scalar_word", "flpkq", {"--scalar", "k"}, k + "invalid scalar 'k' (a whole number or n/d)"},
        {"scalar_empty", "flpkz", {"--scalar="}, k + "invalid scalar '' (a whole number)"},
        {"scalar_zero_denominator", "flpkq", {"--scalar", "-3/0"}, k + "invalid scalar '-3/0': a denominator of 0"},
        {"scalar_too_large", "flpkq", {"--scalar", "1/9007199254740993"},
         k + "invalid scalar '1/9007199254740993': 2^53 or more in magnitude"},
        {"no_scalar", "flpsq", {"--scalar", "2"}, "option '--scalar' is only for flpkz and flpkq"},
        {"no_scalar_zero", "nulmz", {"--scalar=1"}, "option '--scalar' is only for flpkz and flpkq"},
        // What was typed, quoted so that it stays on its line and off the terminal.
        {"escape_in_entry", "flpsz", {AB, "A=1 \033[2J; 3 4"},
         m + "invalid entry '\\033[2J' in matrix A (a whole number)"},
        {"newline_in_name", "flpsq", {AB, "A\nB=1 2; 3 4"},
         m + "flpsq has no matrix 'A\\nB' (its matrices are A and B)"},
        {"newline_without_name", "flptz", {AB, "\r\n"},
         m + "'\\r\\n' names no matrix (NAME=ROWS, as in 'm=1 2; 3 4')"},
        {"quote_in_scalar", "flpkq", {"--scalar", "k'"}, k + "invalid scalar 'k\\'' (a whole number or n/d)"},
        {"bytes_in_scalar", "flpkz", {"--scalar", "\xc2\xbd"}, k + "invalid scalar '\\302\\275' (a whole number)"},
    };
}

// Kept apart from GivenValues because its parameter is of another type; it holds no state either.
class BadValues : public ::testing::TestWithParam<BadCase> {};

// Two lines on standard error, nothing on standard output, status 2, nothing run.
TEST_P(BadValues, AreUsageErrorsThatNameTheOptionAndTheFault) {
    const BadCase& c = GetParam();
    // The input would carry one whole demonstration to its end. A program that wrongly accepts the
    // value can thus run and fail on its status, instead of waiting at a prompt. The seed 3 has no
    // bearing on the expected text.
    EXPECT_TRUE(refused(run(c.name, c.args, returns(program(c.name)), 3), c.name, c.message));
}

// The table is built when the tests are registered, and the label after the slash in a test's name
// picks out a single case for a filter.
INSTANTIATE_TEST_SUITE_P(Table, BadValues, ::testing::ValuesIn(bad_cases()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace e2e
