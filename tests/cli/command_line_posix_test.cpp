/*
 * Checks the command line at two levels. The first tests hand argument lists straight to the
 * parser and compare the fields of the CommandLine it returns, without opening the files named.
 * The Program tests build a shell command, run the real program through run(), and compare its
 * exit status, its captured text and the files it leaves. They tell apart status 0 for success, 1
 * for a failed run and 2 for bad usage, and they pin the messages to the letter.
 */
#include "cli/command_line.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

using cli::CommandLine;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

CommandLine parse(std::vector<std::string> arguments) { return cli::parse_command_line(arguments); }

TEST(CommandLine, ReadsTheRunInputs)
{
    // The angle starts with a dash and is still taken as a value, because it directly follows
    // --angle.
    CommandLine line = parse({"--bond-table", "--axis", "z", "--angle", "-22.5", "in.geom", "out.geom"});
    ASSERT_EQ(line.action, CommandLine::Action::convert);
    EXPECT_EQ(line.inputs.axis, geometry::Axis::z);
    EXPECT_EQ(line.inputs.layout, geometry::AtomLayout::bond_table);
    EXPECT_EQ(line.inputs.angle_text, "-22.5");
    EXPECT_EQ(line.inputs.input_path, "in.geom");
    EXPECT_EQ(line.inputs.output.kind, geometry::Output::Kind::replace_whole);
    EXPECT_EQ(line.inputs.output.path, "out.geom");
    EXPECT_EQ(line.names.input, "in.geom");
    EXPECT_EQ(line.names.output, "out.geom");
    EXPECT_EQ(line.names.picture, "");

    // Operands may come before the options. A lone "-" becomes an empty path for the input and
    // descriptor 1 for the output, while the names used in messages are spelled out.
    line = parse({"-", "-", "--angle", "1", "--axis", "Y"});
    ASSERT_EQ(line.action, CommandLine::Action::convert);
    EXPECT_EQ(line.inputs.input_path, "");
    EXPECT_EQ(line.inputs.output.kind, geometry::Output::Kind::descriptor);
    EXPECT_EQ(line.inputs.output.descriptor, 1);
    EXPECT_EQ(line.inputs.layout, geometry::AtomLayout::plain);
    EXPECT_EQ(line.names.input, "standard input");
    EXPECT_EQ(line.names.output, "standard output");

    // Only a bare "-" stands for a stream: "./-" is kept as a file name, and so is "/dev/stdout".
    line = parse({"--picture=-", "--axis", "x", "--angle", "1", "./-", "/dev/stdout"});
    EXPECT_EQ(line.names.input, "./-");
    EXPECT_EQ(line.names.output, "/dev/stdout");
    EXPECT_EQ(line.names.picture, "standard output");

    line = parse({"--axis", "x", "--angle", "1", "--", "-odd-name", "out"});
    EXPECT_EQ(line.inputs.input_path, "-odd-name");
}

TEST(CommandLine, TakesValuesAfterAnEqualsSignOrAsTheNextArgument)
{
    // Each row: the arguments before INPUT OUTPUT, then the axis and angle read.
    struct Row {
        std::vector<std::string> options;
        geometry::Axis axis;
        // Compared as text, since the parser does not check that it is a number. That is why
        // "--axis" and an empty angle pass here.
        std::string angle;
    };
    const Row rows[] = {
        {{"--axis=z", "--angle=90"}, geometry::Axis::z, "90"},
        {{"--axis", "y", "--angle", "90"}, geometry::Axis::y, "90"},
        {{"--angle", "-90", "--axis", "x"}, geometry::Axis::x, "-90"},   // negative, right after --angle
        {{"--angle=-1e3", "--axis=X"}, geometry::Axis::x, "-1e3"},
        {{"--angle", "--axis", "--axis", "z"}, geometry::Axis::z, "--axis"},  // a value is a value
        {{"--angle=a=b", "--axis=y"}, geometry::Axis::y, "a=b"},          // only the first "=" splits
        {{"--angle=", "--axis=z"}, geometry::Axis::z, ""},                // left to the angle's own error
        {{"--axis=x", "--axis=z", "--angle=1", "--angle=2"}, geometry::Axis::z, "2"},  // the last one counts
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments = row.options;
        // The operands go last. Each option in the rows already has its value, so none of them can
        // swallow "in".
        arguments.insert(arguments.end(), {"in", "out"});
        CommandLine line = parse(arguments);
        // Ends the whole test at the first row refused, showing the parser's reason, as the fields
        // below mean nothing then.
        ASSERT_EQ(line.action, CommandLine::Action::convert) << line.problem;
        EXPECT_EQ(line.inputs.axis, row.axis);
        EXPECT_EQ(line.inputs.angle_text, row.angle);
        EXPECT_EQ(line.inputs.input_path, "in");
    }
}

TEST(CommandLine, QuietIsKept)
{
    EXPECT_FALSE(parse({"--axis=x", "--angle=1", "in", "out"}).quiet);
    CommandLine line = parse({"--axis=x", "--quiet", "--angle=1", "in", "out"});
    EXPECT_EQ(line.action, CommandLine::Action::convert);
    EXPECT_TRUE(line.quiet);
}

TEST(CommandLine, HelpAndVersionStopTheParse)
{
    // Neither the missing angle nor the missing operands matter once help is asked for.
    EXPECT_EQ(parse({"--axis", "x", "--help"}).action, CommandLine::Action::help);
    // The parse stops at -h, so the unknown option after it is not reported.
    EXPECT_EQ(parse({"-h", "--turbo"}).action, CommandLine::Action::help);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::version);
    // The first of the two wins.
    EXPECT_EQ(parse({"--version", "--help"}).action, CommandLine::Action::version);
    // After "--" they are file names.
    EXPECT_EQ(parse({"--axis=x", "--angle=1", "--", "--help", "out"}).inputs.input_path, "--help");
}

TEST(CommandLine, RefusesBadUsageAndSaysWhy)
{
    struct Row {
        std::vector<std::string> arguments;
        std::string problem;
    };
    // With several things missing, one is reported, in the order axis, angle, operands: the empty
    // row complains of the axis alone. "-90" is an unknown option here because it follows the axis
    // value and not --angle, and "--ax=x" shows that shortened option names are not accepted.
    const Row rows[] = {
        {{}, "missing --axis"},
        {{"--angle", "1", "in", "out"}, "missing --axis"},
        {{"--axis", "x", "in", "out"}, "missing --angle"},
        {{"--axis", "x", "--angle", "1"}, "missing INPUT and OUTPUT"},
        {{"--axis", "x", "--angle", "1", "in"}, "missing OUTPUT after 'in'"},
        {{"--axis", "x", "--angle", "1", "in", "out", "more"}, "extra operand 'more'"},
        {{"--axis", "x", "--angle", "1", "", "out"}, "empty file name"},
        {{"--axis", "x", "--angle"}, "option '--angle' requires an argument"},
        {{"--angle", "1", "--axis"}, "option '--axis' requires an argument"},
        {{"--axis", "w", "--angle", "1", "in", "out"}, "invalid axis 'w': use x, y or z"},
        {{"--axis=", "--angle", "1", "in", "out"}, "invalid axis '': use x, y or z"},
        {{"--turbo", "--axis", "x", "--angle", "1", "in", "out"}, "unrecognized option '--turbo'"},
        {{"--ax=x", "--angle", "1", "in", "out"}, "unrecognized option '--ax=x'"},
        {{"--axis", "x", "-90", "in", "out"}, "unrecognized option '-90'"},
        {{"-q", "--axis", "x", "--angle", "1", "in", "out"}, "unrecognized option '-q'"},
        {{"--quiet=yes", "--axis", "x", "--angle", "1", "in", "out"}, "option '--quiet' doesn't allow an argument"},
        {{"--bond-table=", "--axis", "x", "--angle", "1", "in", "out"},
         "option '--bond-table' doesn't allow an argument"},
    };
    for (const Row& row : rows) {
        CommandLine line = parse(row.arguments);
        EXPECT_EQ(line.action, CommandLine::Action::usage_error) << row.problem;
        EXPECT_EQ(line.problem, row.problem);
    }
}

// The program itself, as a script would run it.
struct Outcome {
    // The exit status, or -1 if the command did not exit normally, a value that no test expects.
    int status;
    std::string out;
};

// Captures the standard output alone. A test that wants the messages as well adds 2>&1 to its
// command.
Outcome run(const std::string& command)
{
    // Fixes the locale, so that messages and the decimal symbol do not depend on the machine the
    // tests run on.
    std::string full = "LC_ALL=C " + command;
    std::FILE* pipe = ::popen(full.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads until fread() returns 0, and only then calls pclose(): closing the pipe earlier could
    // cut off a program that is still writing.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Program : public ::testing::Test {
protected:
    // Declared before the paths because members are initialized in this order and both paths are
    // built from it. Each test gets a fixture, and so a folder, of its own.
    TempFolder folder;
    std::string in = folder / "in.geom";
    std::string out = folder / "out.geom";
    // Goes into the shell commands unquoted, like the paths above, so none of them may hold spaces
    // or characters special to the shell.
    std::string cli = FRAMETURN_CLI;
};

TEST_F(Program, ConvertsAFileAndReportsTheCount)
{
    write_file(in, "A\r\n1\r\n1 0 1 0\r\n");
    Outcome o = run(cli + " --axis x --angle 90 " + in + " " + out + " 2>&1");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "1 geometries.\n");
    // The atom at y = 1, turned by 90 degrees about x, lands on z = -1. The CR LF line ends are
    // kept.
    EXPECT_EQ(read_file(out), "A\r\n1\r\n   1    0.000000    0.000000   -1.000000\r\n");
}

TEST_F(Program, WorksInAPipe)
{
    write_file(in, "A\r\n1\r\n1 0 1 0\r\n");
    // With the standard error dropped, the geometry alone must remain: the count may not mix with
    // the data in a pipe.
    Outcome o = run("cat " + in + " | " + cli + " --axis x --angle 90 - - 2>/dev/null");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "A\r\n1\r\n   1    0.000000    0.000000   -1.000000\r\n");
}

// An error names the program and the file it concerns, then says what the
// window's error box says.
TEST_F(Program, ErrorsEndWithStatusOne)
{
    // A geometry of no atoms is valid input, so the failures below come from the arguments and not
    // from this file.
    write_file(in, "A\r\n0\r\n");
    const std::string missing_input = folder / "missing";
    const std::string missing_folder = folder / "nowhere/out.geom";
    // Each message is the text after the program's name. Errors about a file begin with its path,
    // or with "standard input"; errors about the angle name no file. /dev/full opens normally but
    // fails every write, and a folder given as the standard input fails when it is read.
    struct Case {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--axis x --angle 1 " + missing_input + " " + out, missing_input + ": File not found."},
        {"--axis x --angle 1 " + in + " " + missing_folder, missing_folder + ": Invalid filename."},
        {"--axis x --angle abc " + in + " " + out, "'abc' is not a valid floating point value."},
        {"--axis x --angle 1e1000 " + in + " " + out, "Floating point overflow."},
        {"--axis x --angle 1 " + in + " " + in, in + ": I/O error 32."},
        // Reading a file through the standard input still protects it.
        {"--axis x --angle 1 - " + in + " < " + in, in + ": I/O error 32."},
        {"--axis x --angle 1 " + in + " /dev/full", "/dev/full: I/O error 112."},
        {"--axis x --angle 1 - " + out + " < " + folder.path().string(), "standard input: File access denied."},
    };
    for (const Case& c : cases) {
        Outcome o = run(cli + " " + c.arguments + " 2>&1");
        EXPECT_EQ(o.status, 1) << c.arguments;
        EXPECT_EQ(o.out, "frameturn-cli: " + c.message + "\n") << c.arguments;
        // Checked after each case, since two of them name the input as the output too and must
        // leave it untouched.
        EXPECT_EQ(read_file(in), "A\r\n0\r\n");
    }
    // The number too large is now in the file rather than in the angle, so the message names the
    // file.
    write_file(in, "A\r\n1\r\n1 1e400 0 0\r\n");
    EXPECT_EQ(run(cli + " --axis x --angle 1 " + in + " " + out + " 2>&1").out,
              "frameturn-cli: " + in + ": Floating point overflow.\n");
}

// A bond table turned in the plain layout loses its bond columns, as it
// should; the run says so once, with the first such line, and changes
// nothing else.
TEST_F(Program, SaysOnceThatThePlainLayoutThrowsFieldsAway)
{
    const std::string bond_table = "A\r\n2\r\n1 0 1 0 2 0 0 0 0 0 0 1.5\r\n1 0 1 0 1 0 0 0 0 0 0 1.5\r\n"
                                   "B\r\n1\r\n1 0 1 0 0 0 0 0 0 0 0 1.5\r\n";
    const std::string warning = ":3: warning: the atom lines hold more fields than the plain layout reads; "
                                "--bond-table reads them\n";
    write_file(in, bond_table);
    Outcome o = run(cli + " --axis x --angle 90 " + in + " " + out + " 2>&1");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "frameturn-cli: " + in + warning + "2 geometries.\n");
    // All three atoms have the same coordinates, so one expected line serves for each.
    const std::string atom = "   1    0.000000    0.000000   -1.000000\r\n";
    EXPECT_EQ(read_file(out), "A\r\n2\r\n" + atom + atom + "B\r\n1\r\n" + atom);

    // The order of the redirections matters: the standard error goes to the captured pipe first,
    // and then the standard output alone is thrown away.
    Outcome piped = run(cli + " --axis x --angle 90 - - < " + in + " 2>&1 >/dev/null");
    EXPECT_EQ(piped.out, "frameturn-cli: standard input" + warning + "2 geometries.\n");
    EXPECT_EQ(run(cli + " --bond-table --axis x --angle 90 " + in + " " + out + " 2>&1").out, "2 geometries.\n");

    // Said with a status of 3, where geometries were written; not with an
    // error, where none were.
    write_file(in, bond_table + "C\r\nx\r\n");
    EXPECT_EQ(run(cli + " --axis x --angle 90 " + in + " " + out + " 2>&1").out,
              "frameturn-cli: " + in + warning + "2 geometries.\nframeturn-cli: " + in +
                  ":9: the atom count is not a 32-bit integer\n");
    EXPECT_EQ(run(cli + " --axis x --angle 90 " + in + " /dev/full 2>&1").out, "frameturn-cli: /dev/full: I/O error 112.\n");
}

TEST_F(Program, UsageErrorsPointToHelp)
{
    Outcome unknown = run(cli + " --axis=x --angle=1 --turbo in out 2>&1");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out,
              "frameturn-cli: unrecognized option '--turbo'\n"
              "Try 'frameturn-cli --help' for more information.\n");
    // Nothing on the standard output, which may be a pipe into a file.
    EXPECT_EQ(run(cli + " --axis x 2>/dev/null").out, "");

    // The leading space separates the option from the program's path, to which it is joined
    // directly.
    for (const char* option : {" --help", " -h"}) {
        Outcome help = run(cli + option);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.starts_with("Usage: frameturn-cli [OPTION]..."));
    }
    Outcome version = run(cli + " --version");
    EXPECT_EQ(version.status, 0);
    // The literals are joined at compile time, so FRAMETURN_VERSION must be a string literal.
    EXPECT_EQ(version.out, "frameturn-cli " FRAMETURN_VERSION "\n");
}

TEST_F(Program, AngleUsesTheLocaleDecimalSymbol)
{
    // A German locale of our own, so the test needs none installed.
    const std::string locales = folder / "locales";
    // The test is skipped, not failed, where the locale cannot be built.
    if (run("mkdir -p " + locales + " && localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 2>&1").status != 0)
        GTEST_SKIP() << "localedef cannot build a German locale here";
    // This LC_ALL comes after the LC_ALL=C that run() puts in front, and the shell lets the last
    // assignment win. LOCPATH makes the C library look in the folder just filled.
    const std::string german = "LOCPATH=" + locales + " LC_ALL=de_DE.UTF-8 ";
    write_file(in, "A\r\n1\r\n1 1 0 0\r\n");
    EXPECT_EQ(run(german + cli + " --axis z --angle 90,0 " + in + " " + out).status, 0);
    // The comma is read in the angle, yet the file is still written with points: x = 1 turned by
    // 90 degrees about z gives y = 1.
    EXPECT_EQ(read_file(out), "A\r\n1\r\n   1    0.000000    1.000000    0.000000\r\n");
    // With the comma as decimal symbol, "22.5" is refused as a whole and not read as 22.
    EXPECT_EQ(run(german + cli + " --axis z --angle 22.5 " + in + " " + out + " 2>&1").out,
              "frameturn-cli: '22.5' is not a valid floating point value.\n");
}

}  // namespace
