/*
 * Runs whole conversions on files in a temporary folder and compares the output's bytes, the
 * number of geometries, how and on which line the run ended, and the messages of its errors.
 * RunFixture holds the paths and helpers: the input is written, the run is made with the fixture's
 * parallel_chunk, and the output is read back from disk. The parameterised suites repeat their
 * cases for the three values of `threads`, so one expectation has to hold with and without the
 * second thread. Some tests replace entries of the shared platform::system_calls() table to make
 * reads, writes or closes fail.
 */
#include "geometry/angle.h"
#include "geometry/rotation.h"
#include "geometry/run/conversion_run.h"
#include "geometry/run/first_geometry_observer.h"
#include "platform/errors.h"
#include "platform/extended_precision.h"
#include "platform/files.h"
#include "platform/replacement.h"
#include "tests/support/forgotten_standard_input.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using geometry::AtomLayout;
using geometry::Axis;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

const std::string data_dir = TEST_DATA_DIR;

// Writes handed to a second thread at a time, or 0 for one thread: every
// case of this file runs on one thread, and again on two with the writes
// handed over one at a time (a thread switch between any two writes) and
// three at a time. Every failure must end the run where one thread ends it.
const auto threads = ::testing::Values(std::size_t{0}, std::size_t{1}, std::size_t{3});

// Ends the names of the parameterised tests, as in "LastLineWithoutLineEndTwoThreadsBy3".
// GoogleTest wants these names unique and made of letters, digits and underscores, which is why
// the number is appended without punctuation.
std::string threads_name(std::size_t parallel_chunk)
{
    return parallel_chunk == 0 ? "OneThread" : "TwoThreadsBy" + std::to_string(parallel_chunk);
}

// The derived suites differ in what their parameter is, a plain chunk or a tuple that holds one.
// They hide that behind parallel_chunk(), so the helpers here serve them all.
class RunFixture : public ::testing::Test {
protected:
    // The table of system calls outlives a test, so a failing call left in it would reach the
    // tests that follow. TearDown also runs after a failed ASSERT, which a restore at the end of a
    // test body would miss.
    void TearDown() override { platform::system_calls() = platform::real_system_calls(); }

    virtual std::size_t parallel_chunk() const = 0;

    // Overwrites whatever parallel_chunk the caller put in the options. A test that needs a chunk
    // of its own has to call geometry::run or make a geometry::ConversionRun itself.
    geometry::RunResult run_conversion(const geometry::RunInputs& in, geometry::RunOptions options = {})
    {
        options.parallel_chunk = parallel_chunk();
        return geometry::run(in, options);
    }

    // The defaults make the simplest run: at an angle of "0" the coordinates come out as they were
    // read, so an expected line shows the formatting alone.
    geometry::RunInputs inputs(std::string angle = "0", Axis axis = Axis::x,
                               AtomLayout layout = AtomLayout::plain)
    {
        return {.input_path = input, .output = {.path = output}, .angle_text = std::move(angle), .axis = axis, .layout = layout};
    }

    // Runs over `bytes` and returns the output's bytes.
    std::string convert(const std::string& bytes, std::int32_t& count, geometry::RunInputs in,
                        std::size_t block_size = 128)
    {
        // The bytes go to the fixture's `input` and the result is read from its `output`, so `in`
        // must still name those two paths.
        write_file(input, bytes);
        // An error thrown by the run passes through to the test, and `count` then keeps the value
        // it had.
        count = run_conversion(in, {geometry::Counting::on, block_size}).geometries;
        return read_file(output);
    }

    // Turns a thrown platform::Error into its message. A run that ends without one gives "no
    // error", which no test expects, so an error that fails to come shows up as a wrong message.
    // The run itself fills in `concerned` when it is given; the files stay on disk for the caller
    // to look at.
    std::string message_of(const geometry::RunInputs& in, geometry::RunFile* concerned = nullptr)
    {
        try {
            geometry::RunOptions options;
            options.concerned = concerned;
            run_conversion(in, options);
        } catch (const platform::Error& error) {
            return error.what();
        }
        return "no error";
    }

    // Declared before the two paths because members are initialised in the order of their
    // declaration, and both paths are built from it.
    TempFolder folder;
    std::string input = folder / "in.geom";
    std::string output = folder / "out.geom";
};

// Its tests run three times, with 0, 1 and 3 writes handed over at a time. They can call
// GetParam() for the chunk where they set up a run without the helpers.
class ConversionRun : public RunFixture, public ::testing::WithParamInterface<std::size_t> {
protected:
    std::size_t parallel_chunk() const override { return GetParam(); }
};

// The writes on a second thread take the precision and rounding of the
// thread that runs the conversion, as writes on that thread would: Windows
// starts a thread with settings of its own. A precision of 24 bits changes
// the digits, so they show which settings each thread had.
class WritingThread : public RunFixture {
protected:
    // Satisfies the pure virtual function; the test below chooses its chunks itself and goes past
    // run_conversion, which would force this 0 on both runs.
    std::size_t parallel_chunk() const override { return 0; }
};

TEST_F(WritingThread, ComputesAsTheRunsThread)
{
    write_file(input, "t\r\n3\r\n1 0.1 0.2 0.3\r\n2 1.7 -2.9 3.3\r\n3 12.345678 -0.000001 7.5\r\n");
    const auto converted = [&](std::size_t parallel_chunk) {
        geometry::RunOptions options{.counting = geometry::Counting::on, .block_size = 128};
        options.parallel_chunk = parallel_chunk;
        geometry::run(inputs("33.3", Axis::z), options);
        return read_file(output);
    };
    // The control: a run at the usual precision. Without a difference between this and the runs at
    // 24 bits, the equality of the last two would prove nothing about the settings.
    const std::string nearest = converted(0);
    const std::uint16_t saved = platform::x87_control_word();
    // Clear bits 8 and 9 select the 24-bit precision, clear bits 10 and 11 rounding to nearest,
    // and the set low bits keep the floating point exceptions masked.
    platform::set_x87_control_word(0x007F);  // 24-bit precision
    const std::string one_thread = converted(0);
    const std::string two_threads = converted(1);
    // The control word belongs to this thread, on which later tests run too, so it is put back
    // before the results are compared.
    platform::set_x87_control_word(saved);
    EXPECT_NE(one_thread, nearest);
    EXPECT_EQ(two_threads, one_thread);
}

TEST_P(ConversionRun, WritesTheWorkedExampleLines)
{
    std::int32_t count = 0;
    // Shows the written columns: the leading integer is 4 wide and the coordinates are 12 wide
    // with 6 decimals. In the bond table seven more integers of width 4 follow, then a last number
    // 12 wide with 4 decimals.
    EXPECT_EQ(convert("water\r\n1\r\n1 0.5 -1.25 10\r\n", count, inputs()),
              "water\r\n1\r\n   1    0.500000   -1.250000   10.000000\r\n");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(convert("water\r\n1\r\n1 0.5 -1.25 10 2 1 0 0 0 0 0 1.5\r\n", count,
                      inputs("0", Axis::x, AtomLayout::bond_table)),
              "water\r\n1\r\n   1    0.500000   -1.250000   10.000000"
              "   2   1   0   0   0   0   0      1.5000\r\n");
}

TEST_P(ConversionRun, ZeroDegreesGivesBackRealFilesByteForByte)
{
    for (auto [file, layout] : {std::pair{"g2-sample.geom", AtomLayout::plain},
                                std::pair{"g2bond-sample.geom", AtomLayout::bond_table}}) {
        // The samples are already in the written columns with CR LF line ends, so a turn by zero
        // has to give back the same bytes about whichever axis, and any change in formatting shows
        // as a difference.
        std::string original = read_file(data_dir + "/" + file);
        for (Axis axis : {Axis::x, Axis::y, Axis::z}) {
            std::int32_t count = 0;
            EXPECT_EQ(convert(original, count, inputs("0", axis, layout)), original) << file;
            EXPECT_EQ(count, 12);
        }
    }
}

TEST_P(ConversionRun, TurnsAboutEachAxis)
{
    struct Case {
        const char* angle;
        Axis axis;
        const char* atom;
        const char* expected;
    } cases[] = {
        {"90", Axis::x, "1 0 1 0", "   1    0.000000    0.000000   -1.000000"},
        {"90", Axis::y, "1 0 0 1", "   1    1.000000    0.000000    0.000000"},
        {"90", Axis::z, "1 1 0 0", "   1    0.000000    1.000000    0.000000"},
        {"360", Axis::z, "1 1 0 0", "   1    1.000000   -0.000000    0.000000"},
        {"180", Axis::z, "1 0 0 0", "   1   -0.000000    0.000000    0.000000"},
        {"-90", Axis::z, "7 2.5 0 -3", "   7    0.000000   -2.500000   -3.000000"},
    };
    for (const Case& c : cases) {
        std::int32_t count = 0;
        std::string out = convert(std::string("t\r\n1\r\n") + c.atom + "\r\n", count, inputs(c.angle, c.axis));
        EXPECT_EQ(out, std::string("t\r\n1\r\n") + c.expected + "\r\n") << c.angle << " " << c.atom;
    }
}

// Whole-file behaviour: what ends a run quietly, and where.
struct RunCase {
    // Becomes the first part of the test's name, so it has to be unique in the table and without
    // blanks or punctuation.
    const char* name;
    std::string input;
    AtomLayout layout;
    std::string expected;
    // Geometries counted, which can be fewer than the titles in `expected`: when a count is
    // malformed, the title and a 0 are written but that geometry is not counted.
    std::int32_t count;
};

// The parameter pairs a row of the table with a chunk, so each row becomes three tests.
class RunEdges : public RunFixture, public ::testing::WithParamInterface<std::tuple<RunCase, std::size_t>> {
protected:
    std::size_t parallel_chunk() const override { return std::get<1>(GetParam()); }
};

TEST_P(RunEdges, OutputAndCount)
{
    const RunCase& c = std::get<0>(GetParam());
    std::int32_t count = -1;
    EXPECT_EQ(convert(c.input, count, inputs("0", Axis::x, c.layout)), c.expected);
    EXPECT_EQ(count, c.count);
}

// What the atom "1 1 2 3" looks like when it is written after a turn by zero.
const std::string atom123 = "   1    1.000000    2.000000    3.000000\r\n";
// What is written for an atom whose fields the input no longer holds.
const std::string zero_atom = "   0    0.000000    0.000000    0.000000\r\n";

INSTANTIATE_TEST_SUITE_P(ConversionRun, RunEdges, ::testing::Combine(::testing::Values(
    RunCase{"EmptyInputIsOneEmptyGeometry", "", AtomLayout::plain, "\r\n0\r\n", 1},
    RunCase{"TrailingBlankLinesMakeOneGeometry", "A\r\n1\r\n1 1 2 3\r\n\r\n  \r\n\r\n", AtomLayout::plain,
            "A\r\n1\r\n" + atom123 + "\r\n0\r\n", 2},
    RunCase{"CtrlZAfterTheLastLineEndsTheData", "A\r\n1\r\n1 1 2 3\r\n\x1a\r\n\r\n", AtomLayout::plain,
            "A\r\n1\r\n" + atom123, 1},
    RunCase{"LastLineWithoutLineEnd", "A\r\n1\r\n1 1 2 3", AtomLayout::plain, "A\r\n1\r\n" + atom123, 1},
    RunCase{"ShortLastGeometryIsCompletedWithZeros", "A\r\n3\r\n1 1 2 3\r\n", AtomLayout::plain,
            "A\r\n3\r\n" + atom123 + zero_atom + zero_atom, 1},
    RunCase{"MalformedCountEndsBeforeTheGeometry", "A\r\n1\r\n1 1 2 3\r\nB\r\n3.0\r\nC\r\n0\r\n",
            AtomLayout::plain, "A\r\n1\r\n" + atom123 + "B\r\n0\r\n", 1},
    RunCase{"MalformedAtomFieldEndsAfterTheGeometry", "A\r\n2\r\n1 1 2.5x 3\r\n1 1 2 3\r\nB\r\n0\r\n",
            AtomLayout::plain, "A\r\n2\r\n   1    1.000000   25.000000    3.000000\r\n" + atom123, 1},
    RunCase{"CountsReadAsIntegers", "A\r\n  +2 atoms\r\n+007 1 2 3\r\n$1 1 2 3\r\nB\r\n-2\r\nC\r\n0x0\r\n",
            AtomLayout::plain,
            "A\r\n2\r\n   7    1.000000    2.000000    3.000000\r\n" + atom123 + "B\r\n-2\r\nC\r\n0\r\n", 3},
    RunCase{"BlankCountLineTakesTheNextToken", "A\r\n\r\n 1 junk\r\n1 1 2 3\r\n", AtomLayout::plain,
            "A\r\n1\r\n" + atom123, 1},
    RunCase{"LineFeedsBecomeCrLf", "A\n1\n1 1 2 3\n", AtomLayout::plain, "A\r\n1\r\n" + atom123, 1},
    RunCase{"CarriageReturnsAloneAreOneLine", "A\r1\r1 1 2 3\r", AtomLayout::plain, "A11 1 2 3\r\n0\r\n", 1},
    RunCase{"CtrlZInsideATitleIsKept", "A\x1a" "B\r\n1\r\n1 1 2 3\r\n", AtomLayout::plain,
            "A\x1a" "B\r\n1\r\n" + atom123, 1},
    RunCase{"CtrlZInsideAnAtomLineEndsTheData", "A\r\n2\r\n1 1 2\x1a 3\r\n", AtomLayout::plain,
            "A\r\n2\r\n   1    1.000000    2.000000    0.000000\r\n" + zero_atom, 1},
    RunCase{"BondTableReadAsPlain", "A\r\n1\r\n1 1 2 3 2 1 0 0 0 0 0 1.5\r\n", AtomLayout::plain,
            "A\r\n1\r\n" + atom123, 1},
    RunCase{"PlainReadAsBondTable", "A\r\n2\r\n1 1 2 3\r\n2 4 5 6\r\n", AtomLayout::bond_table,
            "A\r\n2\r\n   1    1.000000    2.000000    3.000000   2   4   5   6   0   0   0      0.0000\r\n"
            "   0    0.000000    0.000000    0.000000   0   0   0   0   0   0   0      0.0000\r\n", 1},
    // Each atom takes three lines; "4.5" in an integer field is malformed, so
    // the run finishes the misaligned geometry and ends after it.
    RunCase{"PlainWithDecimalsReadAsBondTable",
            "A\r\n2\r\n1 0.5 1.25 -3.75\r\n2 4.5 5 6\r\n3 7 8 9\r\nB\r\n1\r\n1 1 2 3\r\n", AtomLayout::bond_table,
            "A\r\n2\r\n   1    0.500000    1.250000   -3.750000   2   0   5   6   3   7   8      9.0000\r\n"
            "   0    1.000000    1.000000    1.000000   2   3   0   0   0   0   0      0.0000\r\n", 1}), threads),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + threads_name(std::get<1>(info.param)); });

// Each error carries its message, and the run says which file it concerns.
TEST_P(ConversionRun, ErrorsCarryTheirMessagesAndTheirFile)
{
    using geometry::RunFile;
    // The first atom is good and the second fails, so part of the geometry has been converted when
    // the error comes.
    const std::string overflow_late = "A\r\n2\r\n1 1 2 3\r\n1 1 1e400 3\r\n";
    const std::string one_atom = "A\r\n1\r\n1 1 2 3\r\n";
    // Both coordinates fit a double, whose largest value is about 1.797e308. Turned by 45 degrees
    // about z, they add up to about 2 * 1.7e308 * 0.7071 = 2.40e308 in y, which does not fit. The
    // failure thus comes from the turn and not from reading the number.
    const std::string turned_past_the_range = "A\r\n1\r\n1 1.7e308 1.7e308 0\r\n";
    struct Row {
        const char* name;
        std::string input_bytes;
        // Gets inputs that would work and spoils one thing in them. The lambdas capture nothing,
        // which lets them convert to this plain function pointer.
        void (*change)(geometry::RunInputs&, const TempFolder&);
        const char* message;
        RunFile file;
    } rows[] = {
        {"missing input", one_atom, [](auto& in, auto& f) { in.input_path = f / "missing.geom"; }, "File not found",
         RunFile::input},
        {"input's folder missing", one_atom, [](auto& in, auto& f) { in.input_path = f / "nodir/in.geom"; },
         "Invalid filename", RunFile::input},
        {"input a folder", one_atom, [](auto& in, auto& f) { in.input_path = f.path().string(); },
         "File access denied", RunFile::input},
        {"output's folder missing", one_atom, [](auto& in, auto& f) { in.output.path = f / "nodir/out.geom"; },
         "Invalid filename", RunFile::output},
        {"output the input", one_atom, [](auto& in, auto&) { in.output.path = in.input_path; }, "I/O error 32",
         RunFile::output},
        {"bad angle", one_atom, [](auto& in, auto&) { in.angle_text = "abc"; },
         "'abc' is not a valid floating point value", RunFile::none},
        {"angle past the range", one_atom, [](auto& in, auto&) { in.angle_text = "1e1000"; },
         "Floating point overflow", RunFile::none},
        {"output full", one_atom, [](auto& in, auto&) { in.output.path = "/dev/full"; }, "I/O error 112",
         RunFile::output},
        {"real past the range", overflow_late, [](auto&, auto&) {}, "Floating point overflow", RunFile::input},
        {"turned past the range", turned_past_the_range, [](auto& in, auto&) { in.angle_text = "45"; in.axis = Axis::z; },
         "Floating point overflow", RunFile::input},
    };
    for (const Row& row : rows) {
        write_file(input, row.input_bytes);
        geometry::RunInputs in = inputs();
        row.change(in, folder);
        // Starts at a value other than RunFile::none, so the rows that expect none pass only if
        // the run itself sets it.
        geometry::RunFile concerned = RunFile::output;
        EXPECT_EQ(message_of(in, &concerned), row.message) << row.name;
        EXPECT_EQ(concerned, row.file) << row.name;
    }
    // The count line promises 2 atoms, but the error comes at the second: the title, the count and
    // one atom line are in the file, and a run that writes straight to its output does not take
    // them back.
    write_file(input, overflow_late);
    message_of(inputs());
    EXPECT_EQ(read_file(output), "A\r\n2\r\n" + atom123);  // what was written stays

    // 2147483647 is the largest 32-bit signed integer. Stepping onto it is allowed; stepping past
    // it must raise the error instead of wrapping round to a negative count.
    EXPECT_EQ(geometry::next_geometry_count(2147483646), 2147483647);
    EXPECT_THROW(
        {
            try {
                geometry::next_geometry_count(2147483647);
            } catch (const platform::Error& e) {
                EXPECT_STREQ(e.what(), "Integer overflow");
                // Thrown again after its message was checked, so that EXPECT_THROW outside still
                // sees the exception and checks its type.
                throw;
            }
        },
        platform::Error);
}

// The overflow ends the run while the malformed field's status is still
// unreported; the next run must not inherit it and end early.
TEST_P(ConversionRun, ARunAfterAnErrorWithAStatusPendingIsWhole)
{
    write_file(input, "A\r\n2\r\n1 1 2.5x 3\r\n1 1 1e400 3\r\n");
    EXPECT_EQ(message_of(inputs()), "Floating point overflow");
    std::int32_t count = 0;
    // Two geometries are needed here: a status inherited from the failed run would end this one
    // before B was counted.
    EXPECT_EQ(convert("A\r\n1\r\n1 1 2 3\r\nB\r\n0\r\n", count, inputs()), "A\r\n1\r\n" + atom123 + "B\r\n0\r\n");
    EXPECT_EQ(count, 2);
}

TEST_P(ConversionRun, MissingInputLeavesAnExistingOutputAlone)
{
    // The old text survives only if the input is opened before the output is emptied.
    write_file(output, "keep me");
    geometry::RunInputs in = inputs();
    in.input_path = folder / "missing.geom";
    EXPECT_EQ(message_of(in), "File not found");
    EXPECT_EQ(read_file(output), "keep me");
}

TEST_P(ConversionRun, TheInputItselfAsOutputIsRefusedAndKept)
{
    const std::string original = "A\r\n1\r\n1 1 2 3\r\n";
    write_file(input, original);
    std::filesystem::create_hard_link(input, folder / "hard.geom");
    // Three spellings of one file: its own path, a hard link and a path with "./" in it. The
    // refusal cannot rest on comparing the texts of the paths.
    std::vector<std::string> names{input, folder / "hard.geom", folder / "./in.geom"};
    // Wine makes no symlinks, and Windows only with a privilege.
    std::error_code no_symlink;
    // The overload with an error code does not throw where links cannot be made; the link's case
    // is then left out.
    std::filesystem::create_symlink(input, folder / "link.geom", no_symlink);
    if (!no_symlink)
        names.push_back(folder / "link.geom");
    for (const std::string& same : names) {
        geometry::RunInputs in = inputs();
        in.output.path = same;
        EXPECT_EQ(message_of(in), "I/O error 32") << same;
        // Besides the refusal, the bytes must be intact: emptying the output before the comparison
        // would have destroyed the input.
        EXPECT_EQ(read_file(input), original);
    }
}

TEST_P(ConversionRun, BadAngleFailsEvenForEmptyInputButNotBeforeAMalformedCount)
{
    // The angle is converted only after the first count has been read. An empty input gives a
    // count of 0, so the run goes on to the angle and fails with the title and count already
    // written. The malformed count "three" further down ends the run before that point, and the
    // bad angle goes unnoticed.
    write_file(input, "");
    EXPECT_EQ(message_of(inputs("x")), "'x' is not a valid floating point value");
    EXPECT_EQ(read_file(output), "\r\n0\r\n");  // created, partly written, left in place

    std::int32_t count = -1;
    EXPECT_EQ(convert("A\r\nthree\r\n", count, inputs("x")), "A\r\n0\r\n");
    EXPECT_EQ(count, 0);
}

TEST_P(ConversionRun, OutputIsTheSameWhateverTheBlockSize)
{
    // Ctrl-Z inside titles, stray CRs, a long title, odd tokens and a
    // malformed field, at every kind of block boundary.
    std::string hostile = read_file(data_dir + "/g2-sample.geom");
    // Replaces the two characters "P2" of a title by three, with a Ctrl-Z in the middle. Should
    // the sample lose that title, find returns npos and replace throws std::out_of_range, so the
    // test cannot pass without the change.
    hostile.replace(hostile.find("P2\r\n"), 2, "P\x1a" "2");
    hostile += "T\x1aitle with\rstray CR " + std::string(1000, 't') + "\r\n2\r\n1 1e-400 -0 .\r\n"
               "2 3 4 5 junk\x1a\r\nlast\r\n1 \x1a\r\n";
    std::int32_t first_count = 0;
    // The run with blocks of 128 bytes is the reference for the others. A size of 1 puts a
    // boundary between any two bytes, and 127 and 129 move the reference's boundaries by a little
    // more with each block.
    std::string first = convert(hostile, first_count, inputs("33.3", Axis::y), 128);
    for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 127u, 129u, 4096u, 65536u}) {
        std::int32_t count = 0;
        EXPECT_EQ(convert(hostile, count, inputs("33.3", Axis::y), block), first) << block;
        EXPECT_EQ(count, first_count);
    }
}

// Where a run that raised no error ended, whatever the block size, and the
// first line whose rest, thrown away, held a field.
struct EndCase {
    const char* name;
    std::string input;
    AtomLayout layout;
    geometry::RunEnd end;
    // Lines count from 1 and include titles, counts and blank lines; 0 stands for a run that
    // reached the end of its input.
    std::int64_t line;
    // 0 when no such line was found; otherwise the first one, even if later lines have more fields
    // too.
    std::int64_t more_fields = 0;
};

class RunEnds : public RunFixture, public ::testing::WithParamInterface<std::tuple<EndCase, std::size_t>> {
protected:
    std::size_t parallel_chunk() const override { return std::get<1>(GetParam()); }
};

TEST_P(RunEnds, NameTheLine)
{
    const EndCase& c = std::get<0>(GetParam());
    write_file(input, c.input);
    // The same line must be named wherever the blocks end, also when a block's end falls inside a
    // field or between CR and LF.
    for (std::size_t block : {1u, 3u, 128u}) {
        geometry::RunResult result = run_conversion(inputs("0", Axis::x, c.layout), {geometry::Counting::on, block});
        EXPECT_EQ(result.end, c.end) << block;
        EXPECT_EQ(result.line, c.line) << block;
        // The table holds just two kinds of end, the end of the input with code 0 and malformed
        // fields with 106. A row with another kind would need its own code here.
        EXPECT_EQ(result.code, c.end == geometry::RunEnd::end_of_input ? 0 : 106) << block;
        EXPECT_EQ(result.line_with_more_fields, c.more_fields) << block;
    }
}

using geometry::RunEnd;
INSTANTIATE_TEST_SUITE_P(ConversionRun, RunEnds, ::testing::Combine(::testing::Values(
    EndCase{"Whole", "A\r\n1\r\n1 1 2 3\r\nB\r\n0\r\n", AtomLayout::plain, RunEnd::end_of_input, 0},
    EndCase{"CountOfTheSecondGeometry", "A\r\n1\r\n1 1 2 3\r\nB\r\n3.0\r\nC\r\n0\r\n", AtomLayout::plain,
            RunEnd::malformed_count, 5},
    EndCase{"CountAfterBlankLines", "A\r\n\r\n\n\r\n  x\r\n", AtomLayout::plain, RunEnd::malformed_count, 5},
    EndCase{"LeadingInteger", "A\n2\n1 1 2 3\nx 1 2 3\n", AtomLayout::plain, RunEnd::malformed_atom_integer, 4},
    EndCase{"Coordinate", "A\r\n2\r\n1 1 2.5x 3\r\n1 1 2 3\r\n", AtomLayout::plain, RunEnd::malformed_atom_real, 3},
    EndCase{"FirstOfSeveral", "A\r\n3\r\n1 1 2 3\r\n1 y 2 3\r\n1 1 z 3\r\n", AtomLayout::plain,
            RunEnd::malformed_atom_real, 4},
    EndCase{"PlainReadAsBondTable", "A\r\n2\r\n1 1 2 3\r\n2 4 5 6\r\n3 7.5 8 9\r\n", AtomLayout::bond_table,
            RunEnd::malformed_atom_integer, 5},
    EndCase{"BondTableReadAsPlain", "A\r\n2\r\n1 1 2 3 \r\n2 1 2 3 2 1 0 0 0 0 0 1.5\r\nB\r\n1\r\n$1 1 2 3 4\r\n",
            AtomLayout::plain, RunEnd::end_of_input, 0, 4},
    EndCase{"AFieldMoreInAnUncommonLine", "A\r\n1\r\n$1 1 2 3 \t4\r\nB\r\n1\r\n1 1 2 3 4\r\n", AtomLayout::plain,
            RunEnd::end_of_input, 0, 3},
    EndCase{"MoreFieldsBeforeAMalformedOne", "A\r\n2\r\n1 1 2 3 x\r\n1 y 2 3\r\n", AtomLayout::plain,
            RunEnd::malformed_atom_real, 4, 3},
    EndCase{"MoreFieldsOfABondTable", "A\r\n1\r\n1 1 2 3 2 1 0 0 0 0 0 1.5 9\r\n", AtomLayout::bond_table,
            RunEnd::end_of_input, 0, 0}), threads),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + threads_name(std::get<1>(info.param)); });

TEST_P(ConversionRun, FailedReadsAndWritesSayWhichFileFailed)
{
    // Static, so that the lambdas below can use it without a capture. It lasts from one parameter
    // to the next, hence the reset on the following line.
    static int calls;
    calls = 0;
    write_file(input, "A\r\n1\r\n1 1 2 3\r\nB\r\n1\r\n1 1 2 3\r\n");
    // Blocks of 8 bytes: the third read starts at byte 16, on line 4.
    platform::system_calls().read = [](platform::NativeHandle handle, void* buffer, std::size_t size,
                                       std::size_t& done) {
        if (++calls == 3) {
            done = 0;
            return 1117;
        }
        return platform::real_system_calls().read(handle, buffer, size, done);
    };
    geometry::RunResult result = run_conversion(inputs(), {geometry::Counting::on, 8});
    EXPECT_EQ(result.end, RunEnd::read_failed);
    // The code comes back just as the system call gave it. A failed read ends this run with a
    // result, not with an exception.
    EXPECT_EQ(result.code, 1117);
    EXPECT_EQ(result.line, 4);

    // A write that fails once, then works again: the run still says so.
    platform::system_calls() = platform::real_system_calls();
    calls = 0;
    platform::system_calls().write = [](platform::NativeHandle handle, const void* buffer, std::size_t size,
                                        std::size_t& done) {
        if (++calls == 1) {
            done = 0;
            return 112;
        }
        return platform::real_system_calls().write(handle, buffer, size, done);
    };
    result = run_conversion(inputs(), {geometry::Counting::on, 8});
    // The later writes succeed, so the failure has to be remembered from the moment it happened;
    // asking about the last write alone would miss it.
    EXPECT_EQ(result.end, RunEnd::write_failed);
    EXPECT_EQ(result.code, 112);
}

TEST_P(ConversionRun, AnEndlessTitleEndsWhenTheOutputFails)
{
    // The title never ends and is never held whole: the first failed write
    // ends the copy, and the close reports it.
    geometry::RunInputs in = inputs();
    // This device gives zero bytes without end and so no line feed, while writes to /dev/full fail
    // for lack of space. A title gathered in memory before it was written would grow without bound
    // here.
    in.input_path = "/dev/zero";
    in.output.path = "/dev/full";
    EXPECT_EQ(message_of(in), "I/O error 112");
}

// The command line's output: the old file stays unless the run succeeds.
class Replacing : public ConversionRun {
protected:
    // Differs from inputs() in two settings: the names are taken literally, and the output is
    // replaced as a whole instead of being written in place.
    geometry::RunInputs replacing(std::string angle = "0")
    {
        geometry::RunInputs in = inputs(std::move(angle));
        in.names = platform::Names::literal;
        in.output.kind = geometry::Output::Kind::replace_whole;
        return in;
    }

    // Gives each test an earlier output, so that it shows whether the run replaced it or left it
    // alone.
    void SetUp() override { write_file(output, "old output"); }
};

TEST_P(Replacing, ASuccessfulRunReplacesTheOutput)
{
    write_file(input, "A\r\n1\r\n1 1 2 3\r\nB\r\nx\r\n");
    geometry::RunResult result = run_conversion(replacing());
    // A malformed count ends the run early but raises no error, so for the replacement it counts
    // as success and the new file takes the name.
    EXPECT_EQ(result.end, RunEnd::malformed_count);  // what it wrote is kept
    EXPECT_EQ(read_file(output), "A\r\n1\r\n" + atom123 + "B\r\n0\r\n");
}

TEST_P(Replacing, AnErrorOrAFailedWriteKeepsTheOldOutput)
{
    write_file(input, "A\r\n1\r\n1 1 2 3\r\n");
    // The angle is the digit 3 and the letter O. The same error leaves a partly written file when
    // the output is written in place.
    EXPECT_EQ(message_of(replacing("3O")), "'3O' is not a valid floating point value");
    EXPECT_EQ(read_file(output), "old output");

    platform::system_calls().write = [](platform::NativeHandle, const void*, std::size_t, std::size_t& done) {
        done = 0;
        return 112;
    };
    geometry::RunFile concerned = geometry::RunFile::none;
    EXPECT_EQ(message_of(replacing(), &concerned), "I/O error 112");
    EXPECT_EQ(concerned, geometry::RunFile::output);
    EXPECT_EQ(read_file(output), "old output");

    // One failed write, though the close itself succeeds.
    static int calls;
    calls = 0;
    platform::system_calls().write = [](platform::NativeHandle handle, const void* buffer, std::size_t size,
                                        std::size_t& done) {
        if (++calls == 1) {
            done = 0;
            return 112;
        }
        return platform::real_system_calls().write(handle, buffer, size, done);
    };
    geometry::RunInputs in = replacing();
    // The same single failure that comes back as RunEnd::write_failed when writing in place has to
    // be thrown here, since the output with a hole in it must not take the old file's name.
    EXPECT_THROW(run_conversion(in, {geometry::Counting::on, 8}), platform::IoError);
    EXPECT_EQ(read_file(output), "old output");
    // The input and the old output are the two entries; a third would be an unfinished file left
    // behind by one of the failed runs.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// Whoever asked sees the first geometry go by, as read and as turned, and
// nothing of the geometries after it.
struct Seen final : geometry::FirstGeometryObserver {
    // A title can come in several pieces, so they are joined; the text is copied, as a string_view
    // does not own its characters.
    void title(std::string_view piece) override { text += piece; }
    void atom(const geometry::AtomRecord& read, const geometry::AtomRecord& written) override
    {
        // In each pair `first` is the atom as read and `second` the atom after the turn.
        atoms.push_back({read, written});
    }
    // Counted instead of flagged, so that a second call, for a later geometry, would show.
    void whole() override { ++wholes; }

    std::string text;
    std::vector<std::pair<geometry::AtomRecord, geometry::AtomRecord>> atoms;
    int wholes = 0;
};

TEST_P(ConversionRun, TheFirstGeometryIsSeenAsReadAndAsTurned)
{
    const auto seen = [&](const std::string& bytes, const std::string& angle) {
        write_file(input, bytes);
        Seen first;
        geometry::RunOptions options;
        options.first_geometry = &first;
        // Errors are swallowed on purpose: the cases at the end ask what the observer had been
        // told by the time the run failed.
        try {
            run_conversion(inputs(angle, Axis::z), options);
        } catch (const platform::Error&) {
        }
        return first;
    };
    const Seen whole = seen("A long\rtitle\r\n2\r\n1 0.1234567 0 0\r\n8 1 1 1\r\nB\r\n1\r\n1 5 5 5\r\n", "90");
    // The lone CR is dropped from the title here, as it is from a title in the output.
    EXPECT_EQ(whole.text, "A longtitle");
    ASSERT_EQ(whole.atoms.size(), 2u);
    // Seven decimals, one more than the output has: a value rounded for writing would be 0.123457
    // and fail both comparisons. The turn by 90 degrees about z moves this x to y.
    EXPECT_EQ(whole.atoms[0].first.x, 0.1234567);
    EXPECT_EQ(whole.atoms[0].second.y, 0.1234567);
    EXPECT_EQ(whole.atoms[1].first.leading, 8);
    const geometry::Turn turn = geometry::turn_for(geometry::angle_to_radians("90", '.'));
    EXPECT_EQ(whole.atoms[1].second.x, geometry::rotate(Axis::z, turn, {1, 1, 1}).x);  // not yet as written
    EXPECT_EQ(whole.wholes, 1);

    // whole() is expected once the last atom of the first geometry is done. A bad angle, a
    // malformed first count and an overflow in the second atom all come before that. A geometry of
    // 0 atoms is complete at once, and the malformed count after it no longer matters.
    EXPECT_EQ(seen("A\r\n1\r\n1 1 2 3\r\n", "3O").wholes, 0);  // an error
    EXPECT_EQ(seen("A\r\nx\r\n", "0").wholes, 0);               // no first geometry
    EXPECT_EQ(seen("A\r\n2\r\n1 1 1 1\r\n1 1 1e400 1\r\n", "0").wholes, 0);  // ended inside it
    EXPECT_EQ(seen("A\r\n0\r\nB\r\nx\r\n", "0").wholes, 1);  // of no atoms, then a malformed count
}

// A file of the caller's takes its name together with the output left
// unfinished, or stays as it was with it: after an error, or when the
// output's close fails.
TEST_P(Replacing, ACompanionTakesItsNameWithTheOutput)
{
    const std::string companion_path = folder / "picture.txt";
    static int closes;
    const struct {
        const char* angle;
        bool output_close_fails;
    } cases[] = {{"0", false}, {"3O", false}, {"0", true}};
    // A success, an error during the conversion, and a failure when the output is closed; in the
    // last two, both files have to keep their old contents.
    for (const auto& c : cases) {
        write_file(input, "A\r\n1\r\n1 1 2 3\r\n");
        write_file(output, "old output");
        write_file(companion_path, "old picture");
        try {
            geometry::RunOptions options;
            // Set by hand because the run is made directly, without run_conversion.
            options.parallel_chunk = GetParam();
            geometry::ConversionRun run(replacing(c.angle), options);
            platform::Replacement companion;
            platform::File file;
            // Opens a file for the new contents, while the name itself keeps the old picture until
            // finish_together. An error on the way leaves this scope with the replacement
            // unfinished.
            ASSERT_EQ(companion.begin(companion_path, file), 0);
            std::size_t done = 0;
            ASSERT_EQ(file.write("new picture", 11, done), 0);
            ASSERT_EQ(file.close(), 0);
            // With the angle "3O" this throws, after the companion has been written and closed but
            // before either file has taken its name.
            run.convert();
            // Reset after the companion's own close, so that the count begins with the two closes
            // of the run.
            closes = 0;
            if (c.output_close_fails) {
                // The input's close, then the output's.
                platform::system_calls().close = [](platform::NativeHandle handle) {
                    // The file is really closed even when a failure is reported, so no handle
                    // stays open after the test.
                    const int code = platform::real_system_calls().close(handle);
                    return ++closes == 2 ? 112 : code;
                };
            }
            // Closes the output but does not give it its name yet, so a failing close can still
            // stop both files. The reference hides the fixture's `output` path inside this block
            // alone; the checks below use the path again.
            platform::Replacement& output = run.close_unfinished();
            ASSERT_EQ(platform::Replacement::finish_together(output, companion), 0);
        } catch (const platform::Error& error) {
            EXPECT_STREQ(error.what(), c.output_close_fails ? "I/O error 112" : "'3O' is not a valid floating point value")
                << c.angle;
        }
        // Restored inside the loop as well, since TearDown comes after the last case and the next
        // one needs working closes.
        platform::system_calls() = platform::real_system_calls();
        const bool converted = std::string(c.angle) == "0" && !c.output_close_fails;
        EXPECT_EQ(read_file(companion_path), converted ? "new picture" : "old picture") << c.angle;
        EXPECT_EQ(read_file(output), converted ? "A\r\n1\r\n" + atom123 : "old output") << c.angle;
        // The input, the output and the picture, with no unfinished file beside them in any of the
        // three cases.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3) << c.angle;
    }
}

TEST_P(ConversionRun, HugeAtomCountStopsAtTheEndOfInputPastTheLimit)
{
    std::int32_t count = 0;
    std::string out = convert("A\r\n2000000000\r\n1 1 2 3\r\n", count, inputs());
    EXPECT_EQ(count, 1);
    std::string expected = "A\r\n2000000000\r\n" + atom123;
    // Starts at 1 because the atom that was read counts towards the limit: one real atom and
    // completion_limit - 1 of zeros are written, though the count line still says 2000000000.
    for (int i = 1; i < geometry::completion_limit; ++i)
        expected += zero_atom;
    EXPECT_EQ(out.size(), expected.size());
    EXPECT_EQ(out, expected);
}

TEST_P(ConversionRun, EmptyPathWithoutStandardInputWritesOneEmptyGeometry)
{
    const testing_support::ForgottenStandardInput forgotten;
    geometry::RunInputs in = inputs();
    in.input_path = "";
    // An empty path with no standard input writes the same bytes as an empty file, but counts 0
    // geometries where the empty file counts 1.
    EXPECT_EQ(run_conversion(in).geometries, 0);
    EXPECT_EQ(read_file(output), "\r\n0\r\n");
}

TEST_P(ConversionRun, FailedWriteEndsTheLoopAndCloseReportsIt)
{
    // Any write fails: the loop ends at the first status query, and close
    // reports the failure of its final block.
    write_file(input, read_file(data_dir + "/g2-sample.geom"));
    // With each write failing, the close fails as well, and its error is the one that message_of
    // returns.
    platform::system_calls().write = [](platform::NativeHandle, const void*, std::size_t, std::size_t& done) {
        done = 0;
        return 112;
    };
    EXPECT_EQ(message_of(inputs()), "I/O error 112");
    platform::system_calls() = platform::real_system_calls();
    // The output exists but has no bytes, as nothing got through.
    EXPECT_EQ(read_file(output), "");
}

TEST_P(ConversionRun, AWriteFailedBeforeTheTurnLeavesTheAxisUnsaid)
{
    // The first title's write fails, so the run ends at the first count,
    // before the angle is converted: nothing was turned onto the axis,
    // though a reading thread that went on past that point found 1e30.
    write_file(input, "t\r\n1\r\n1 1 2 3\r\n");
    platform::system_calls().write = [](platform::NativeHandle, const void*, std::size_t, std::size_t& done) {
        done = 0;
        return 112;
    };
    // 4096 writes at a time, as the command line hands them over: the
    // reading thread surely reads on before the writing thread fails.
    for (std::size_t chunk : {GetParam(), std::size_t{4096}}) {
        // With blocks of one byte the title's first character already makes a write, so the
        // failure comes before the first count is dealt with and not at the close.
        geometry::RunOptions options{geometry::Counting::on, 1};
        options.parallel_chunk = chunk;
        geometry::ConversionRun run(inputs("1e30"), options);
        // Unlike the close in the test before, convert() does not throw for a failed write; it
        // returns what is known of the run, which is what the checks below need.
        const geometry::RunResult result = run.convert();
        EXPECT_EQ(result.end, RunEnd::write_failed) << chunk;
        EXPECT_EQ(result.geometries, 0) << chunk;
        // The reading thread may have worked out the turn already, but its finding must not appear
        // in the result of a run that ended before it.
        EXPECT_FALSE(result.onto_the_axis) << chunk;
        run.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, ConversionRun, threads, [](const auto& info) { return threads_name(info.param); });
// Replacing inherits its parameter from ConversionRun but not its instantiation: GoogleTest goes
// by the suite's name, and without this line its tests would not run.
INSTANTIATE_TEST_SUITE_P(Threads, Replacing, threads, [](const auto& info) { return threads_name(info.param); });

}  // namespace
