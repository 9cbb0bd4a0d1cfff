// How a run ends when something from outside ends it: a file size limit, a
// closed pipe, a signal, a failed rename, a thread or memory that cannot be
// had, a folder put where a file stood. One thread and two end alike, and
// the output and its picture are old together or new together, with no new
// file left beside them.

#include "tests/cli/started_cli.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::read_file;
using testing_support::write_file;

namespace {

using cli_test::bash;
using cli_test::Child;
using cli_test::Outcome;

const std::string sample = read_file(TEST_DATA_DIR "/g2-sample.geom");

int usable_cores()
{
    cpu_set_t set;
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

enum class Cores { one, two };

class Endings : public cli_test::InFolder, public ::testing::WithParamInterface<Cores> {
protected:
    void SetUp() override
    {
        if (GetParam() == Cores::two && usable_cores() < 2)
            GTEST_SKIP() << "one core here";
        write_file(in, sample);
        write_file(out, "old output");
        write_file(picture, "old picture");
    }

    // The program for a bash script, on one core or where it likes.
    std::string program() const { return GetParam() == Cores::one ? "taskset -c 0 $CLI" : "$CLI"; }

    // Both old, with no name left beside them apart from `left`.
    void expect_both_old(const std::string& context, std::vector<std::string> left = {})
    {
        EXPECT_EQ(read_file(out), "old output") << context;
        EXPECT_EQ(read_file(picture), "old picture") << context;
        for (const char* name : {"in.geom", "out.geom", "turn.svg"})
            left.push_back(name);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(entries(), left) << context;
    }

    std::string picture = folder / "turn.svg";
};

// Past the limit the program ends by SIGXFSZ, as cat does, whichever file
// passes it: the output of 30 KB, all of it written as the output closes,
// or the picture of a small geometry.
TEST_P(Endings, AFileSizeLimitKeepsBothOldFiles)
{
    std::string big;
    for (int i = 0; i < 10; ++i)
        big += sample;
    write_file(folder / "big.geom", big);
    write_file(folder / "small.geom", "CO\r\n2\r\n6 0 0 0\r\n8 1.13 0 0\r\n");
    bash(folder.path(), "$CLI --picture=p.svg --axis z --angle 30 small.geom o.geom");
    ASSERT_GT(std::filesystem::file_size(folder / "p.svg"), 1024u);
    ASSERT_LT(std::filesystem::file_size(folder / "o.geom"), 1024u);
    std::filesystem::remove(folder / "p.svg");
    std::filesystem::remove(folder / "o.geom");
    struct Case {
        const char* input;
        int kilobytes;
    } cases[] = {{"big.geom", 20}, {"small.geom", 1}};
    for (const Case& c : cases) {
        Outcome o = bash(folder.path(), "(ulimit -f " + std::to_string(c.kilobytes) + "; exec " + program()
                                            + " --picture=turn.svg --axis z --angle 30 " + c.input + " out.geom)");
        EXPECT_EQ(o.status, 128 + SIGXFSZ) << c.input << o.out;
        EXPECT_EQ(read_file(out), "old output") << c.input;
        EXPECT_EQ(read_file(picture), "old picture") << c.input;
        EXPECT_EQ(entries(), (std::vector<std::string>{"big.geom", "in.geom", "out.geom", "small.geom", "turn.svg"}))
            << c.input;
    }
}

// A reader that closes early ends the program by SIGPIPE, as it ends cat,
// with no message, at the end of a geometry as anywhere else: here a write
// of the second thread ends exactly there.
TEST_P(Endings, AClosedPipeEndsByItsSignal)
{
    std::string geometries;
    for (int i = 0; i < 3000; ++i)
        geometries += std::string(41, 'T') + "\r\n1\r\n   1    0.500000   -1.250000   10.000000   2   1   0   0   0   0   0"
                      "      1.5000\r\n";
    write_file(in, geometries);
    for (const std::string picture_option : {"", "--picture=turn.svg "}) {
        Outcome o = bash(folder.path(), program() + " --bond-table " + picture_option
                                            + "--axis z --angle 30 in.geom - | head -c 100 >/dev/null; "
                                              "echo status ${PIPESTATUS[0]}");
        EXPECT_EQ(o.out, "status 141\n") << picture_option;
        EXPECT_EQ(read_file(picture), "old picture");
        EXPECT_EQ(entries(), (std::vector<std::string>{"in.geom", "out.geom", "turn.svg"}));
    }
}

// At the last step both files take their names together. A signal that
// comes meanwhile is acted on once they have; the output's rename that
// fails keeps both old files.
TEST_P(Endings, TheOutputAndItsPictureTakeTheirNamesTogether)
{
    const std::string expected = converted(sample);
    struct Case {
        const char* shim;
        const char* result;
        bool new_files;
    } cases[] = {
        {"RENAME_SIGNAL=15", "status 143\n", true},
        {"RENAME_FAILS=out.geom", "frameturn-cli: out.geom: I/O error 1117.\nstatus 1\n", false},
        {"RENAME_SIGNAL=15 RENAME_FAILS=out.geom", "status 143\n", false},
    };
    for (const Case& c : cases) {
        // What bash itself says of a signal goes nowhere.
        Outcome o = bash(folder.path(), std::string("{ ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 ") + c.shim
                                            + " LD_PRELOAD=" RENAME_SHIM " " + program()
                                            + " --picture=turn.svg --axis z --angle 30 in.geom out.geom 2>&3; "
                                              "echo status $?; } 3>&2 2>/dev/null");
        EXPECT_EQ(o.out, c.result) << c.shim;
        if (c.new_files) {
            EXPECT_EQ(read_file(out), expected) << c.shim;
            EXPECT_NE(read_file(picture).find("<svg"), std::string::npos) << c.shim;
            EXPECT_EQ(entries(), (std::vector<std::string>{"in.geom", "out.geom", "turn.svg"})) << c.shim;
            write_file(out, "old output");
            write_file(picture, "old picture");
        } else {
            expect_both_old(c.shim);
        }
    }
}

// Two failures in a row, where the system exchanges two names and where it
// cannot: the output takes its name first, and its old file stays under a
// name of its own until the picture has taken its name too. Whatever
// cannot be put back or removed stays there, named on the standard error,
// even when the pair is whole (status 0).
TEST_P(Endings, TheOldOutputOutlivesEveryFailureOfTheLastStep)
{
    const std::string new_output = converted(sample);
    enum Left { both_old, both_new, output_new, output_gone };
    struct Case {
        const char* shim;
        const char* result;  // a name left is shown as .out.geom.??????
        Left left;
        bool old_output_aside;
        bool new_output_aside = false;
    } cases[] = {
        {"RENAME_FAILS='turn.svg out.geom:2'",
         "frameturn-cli: turn.svg: I/O error 1117.\nframeturn-cli: .out.geom.??????: holds the old out.geom, left because putting it back "
         "failed: I/O error 1117\nstatus 1\n",
         output_new, true},
        {"NO_EXCHANGE=1 RENAME_FAILS=turn.svg", "frameturn-cli: turn.svg: I/O error 1117.\nstatus 1\n", both_old, false},
        {"NO_EXCHANGE=1 RENAME_FAILS='turn.svg out.geom:2'",
         "frameturn-cli: turn.svg: I/O error 1117.\nframeturn-cli: .out.geom.??????: holds the old out.geom, left because putting it back "
         "failed: I/O error 1117\nstatus 1\n",
         output_new, true},
        {"NO_EXCHANGE=1 NO_LINKS=1 RENAME_FAILS=turn.svg", "frameturn-cli: turn.svg: I/O error 1117.\nstatus 1\n", both_old, false},
        {"NO_EXCHANGE=1 NO_LINKS=1 RENAME_FAILS=out.geom:1", "frameturn-cli: out.geom: I/O error 1117.\nstatus 1\n", both_old, false},
        {"NO_EXCHANGE=1 NO_LINKS=1 RENAME_FAILS=out.geom",
         "frameturn-cli: out.geom: I/O error 1117.\nframeturn-cli: .out.geom.??????: holds the old out.geom, left because putting it back "
         "failed: I/O error 1117\nstatus 1\n",
         output_gone, true},
        {"NO_EXCHANGE=1 RENAME_FAILS=out.geom:1 UNLINK_FAILS=.out.geom.",
         "frameturn-cli: out.geom: I/O error 1117.\nframeturn-cli: .out.geom.??????: is a second name of out.geom, left because removing it "
         "failed: I/O error 1117\nframeturn-cli: .out.geom.??????: holds the new out.geom, left because removing "
         "it failed: I/O error 1117\nstatus 1\n",
         both_old, true, true},
        {"UNLINK_FAILS=.out.geom.",
         "frameturn-cli: .out.geom.??????: holds the old out.geom, left because removing it failed: I/O error "
         "1117\n12 geometries.\nstatus 0\n",
         both_new, true},
        {"NO_EXCHANGE=1 UNLINK_FAILS=.out.geom.",
         "frameturn-cli: .out.geom.??????: holds the old out.geom, left because removing it failed: I/O error "
         "1117\n12 geometries.\nstatus 0\n",
         both_new, true},
    };
    for (const Case& c : cases) {
        Outcome o = bash(folder.path(), std::string("ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 ") + c.shim
                                            + " LD_PRELOAD=" RENAME_SHIM " " + program()
                                            + " --picture=turn.svg --axis z --angle 30 in.geom out.geom; "
                                              "echo status $?");
        std::vector<std::string> aside;
        for (const std::string& name : entries())
            if (name.starts_with(".out.geom."))
                aside.push_back(name);
        for (const std::string& name : aside) {
            for (std::size_t at = o.out.find(name); at != std::string::npos; at = o.out.find(name))
                o.out.replace(at, name.size(), ".out.geom.??????");
        }
        EXPECT_EQ(o.out, c.result) << c.shim;
        std::vector<std::string> contents, expected;
        for (const std::string& name : aside)
            contents.push_back(read_file(folder / name));
        if (c.old_output_aside)
            expected.push_back("old output");
        if (c.new_output_aside)
            expected.push_back(new_output);
        std::sort(contents.begin(), contents.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(contents, expected) << c.shim;
        switch (c.left) {
        case both_old: expect_both_old(c.shim + std::string(" (apart from the name left)"), aside); break;
        case both_new:
            EXPECT_EQ(read_file(out), new_output) << c.shim;
            EXPECT_NE(read_file(picture).find("<svg"), std::string::npos) << c.shim;
            break;
        case output_new:
            EXPECT_EQ(read_file(out), new_output) << c.shim;
            EXPECT_EQ(read_file(picture), "old picture") << c.shim;
            break;
        case output_gone:
            EXPECT_FALSE(std::filesystem::exists(out)) << c.shim;
            EXPECT_EQ(read_file(picture), "old picture") << c.shim;
            break;
        }
        for (const std::string& name : aside)
            std::filesystem::remove(folder / name);
        EXPECT_EQ(entries().size(), c.left == output_gone ? 2u : 3u) << c.shim;
        write_file(out, "old output");
        write_file(picture, "old picture");
    }
}

// A kill between the two renames, which no program can prevent, leaves the
// output new and the picture old, neither file's contents lost: the old
// output and the new picture lie under their temporary names.
TEST_P(Endings, AKillBetweenTheTwoRenamesLeavesTheOutputNew)
{
    Outcome o = bash(folder.path(), "{ ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 RENAME_SIGNAL=9 "
                                    "RENAME_SIGNAL_AT=turn.svg LD_PRELOAD=" RENAME_SHIM " " + program()
                                        + " --picture=turn.svg --axis z --angle 30 in.geom out.geom; "
                                          "echo status $?; } 2>/dev/null");
    EXPECT_EQ(o.out, "status 137\n");
    EXPECT_EQ(read_file(out), converted(sample));
    EXPECT_EQ(read_file(picture), "old picture");
    std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 5u);
    ASSERT_TRUE(names[0].starts_with(".out.geom.")) << names[0];
    ASSERT_TRUE(names[1].starts_with(".turn.svg.")) << names[1];
    EXPECT_EQ(read_file(folder / names[0]), "old output");
    EXPECT_NE(read_file(folder / names[1]).find("<svg"), std::string::npos);
}

// Whatever is not a regular file where the output or the picture stood at
// the end (a folder put there meanwhile) stays there under its name, and
// the run fails, naming it and keeping the other old file too.
TEST_P(Endings, AFolderPutWhereAFileStoodStaysThere)
{
    for (const std::string& replaced : {picture, out}) {
        int feed[2];
        ASSERT_EQ(::pipe(feed), 0);
        ::fcntl(feed[1], F_SETFD, FD_CLOEXEC);
        Child child({"--picture", picture, "--axis", "z", "--angle", "30", "-", out}, log, feed[0], 0,
                    GetParam() == Cores::one);
        ::close(feed[0]);
        ASSERT_EQ(::write(feed[1], sample.data(), sample.size()), static_cast<ssize_t>(sample.size()));
        const auto under_way = [&] {
            for (const std::string& name : entries())
                if (name.starts_with(".out.geom."))
                    return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!under_way() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(under_way());
        std::filesystem::remove(replaced);
        std::filesystem::create_directory(replaced);
        ::close(feed[1]);
        Outcome o = child.wait();
        EXPECT_EQ(o.status, 1) << replaced;
        EXPECT_EQ(read_file(log), "frameturn-cli: " + replaced + ": File access denied.\n") << replaced;
        EXPECT_TRUE(std::filesystem::is_directory(replaced));
        const std::string& other = replaced == out ? picture : out;
        EXPECT_EQ(read_file(other), other == out ? "old output" : "old picture");
        EXPECT_EQ(entries(), (std::vector<std::string>{"in.geom", "out.geom", "turn.svg"})) << replaced;
        std::filesystem::remove(replaced);
        write_file(replaced, replaced == out ? "old output" : "old picture");
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, Endings, ::testing::Values(Cores::one, Cores::two),
                         [](const auto& info) { return info.param == Cores::one ? "OneCore" : "TwoCores"; });

// Where a second thread cannot be had, the run goes on one: no process
// left for a thread of its own (an ordinary user's limit), or no address
// space left for it (the least that one core needs).
class SecondThread : public cli_test::InFolder {
protected:
    void SetUp() override
    {
        if (usable_cores() < 2)
            GTEST_SKIP() << "one core here";
        write_file(in, sample);
        expected = converted(sample);
    }

    std::string expected;
};

TEST_F(SecondThread, IsNotNeededWhenNoProcessIsLeft)
{
    // Root is not bound by the limit: the run is an ordinary user's then,
    // of a copy of the program in the open folder, since that user may not
    // reach the build (a checkout in root's home).
    std::string user, program = "$CLI";
    if (::geteuid() == 0) {
        user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        program = "./frameturn-cli";
        std::filesystem::copy_file(cli_test::cli, folder / "frameturn-cli");
    }
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    // The leak sanitizer's check at the exit needs a thread of its own.
    Outcome o = bash(folder.path(), "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 " + user + "prlimit --nproc=1 "
                                        + program + " --axis z --angle 30 in.geom out.geom");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(o.out, "12 geometries.\n");
    EXPECT_EQ(read_file(out), expected);
}

TEST_F(SecondThread, IsNotNeededWhenNoMemoryIsLeft)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps far more than any limit";
#endif
    const auto run = [&](const std::string& cores, std::size_t kilobytes) {
        std::filesystem::remove(out);
        return bash(folder.path(), cores + "prlimit --as=" + std::to_string(kilobytes * 1024)
                                       + " $CLI --axis z --angle 30 in.geom out.geom");
    };
    std::size_t enough = 64 * 1024, too_little = 1024;
    ASSERT_EQ(run("taskset -c 0 ", enough).status, 0);
    while (enough - too_little > 128) {
        const std::size_t middle = (enough + too_little) / 2;
        (run("taskset -c 0 ", middle).status == 0 ? enough : too_little) = middle;
    }
    Outcome o = run("", enough);
    EXPECT_EQ(o.status, 0) << enough << " KB: " << o.out;
    EXPECT_EQ(o.out, "12 geometries.\n");
    EXPECT_EQ(read_file(out), expected);
}

}  // namespace
