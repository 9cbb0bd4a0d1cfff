// What frameturn-cli leaves on disk and tells a script, whatever happens to
// the run: the output is replaced only by a whole new file, the input is
// never emptied, and the exit status says whether the input ended early.

#include "tests/cli/exec_cli.h"
#include "tests/cli/started_cli.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

using cli_test::bash;
using cli_test::Child;
using cli_test::cli;
using cli_test::Outcome;
using cli_test::shell;

const std::string sample = read_file(TEST_DATA_DIR "/g2-sample.geom");

class Outcomes : public cli_test::InFolder {};

// On a file system without locks the output is written all the same; only
// the input is refused, by any name.
TEST_F(Outcomes, WithoutLocksTheInputIsNeverEmptied)
{
    write_file(in, sample);
    write_file(out, "old output");
    std::filesystem::create_hard_link(in, folder / "hard.geom");
    const std::string no_locks = "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 LD_PRELOAD=" NO_LOCKS_SHIM " ";

    for (const std::string& same : {in, folder / "hard.geom"}) {
        Outcome o = shell(no_locks + cli + " --axis z --angle 30 " + in + " " + same);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "frameturn-cli: " + same + ": I/O error 32.\n");
    }
    EXPECT_EQ(read_file(in), sample);

    Outcome o = shell(no_locks + cli + " --axis z --angle 30 " + in + " " + out);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(read_file(out), converted(sample));
    Outcome piped = shell(no_locks + cli + " --axis z --angle 30 " + in + " - 2>/dev/null");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, converted(sample));
    EXPECT_EQ(entries(), (std::vector<std::string>{"hard.geom", "in.geom", "out.geom"}));
}

TEST_F(Outcomes, AStandardInputOpenedForWritingIsNeverEmptied)
{
    write_file(in, sample);
    Outcome o = shell(cli + " --axis z --angle 30 - " + in + " 0>>" + in);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "frameturn-cli: " + in + ": I/O error 32.\n");
    EXPECT_EQ(read_file(in), sample);
}

TEST_F(Outcomes, AFileReadThroughAPipeIsReplacedWhole)
{
    // Larger than a pipe holds: the run writes while cat still reads.
    std::string big;
    while (big.size() < 4 << 20)
        big += sample;
    write_file(in, big);
    const std::string expected = converted(big);
    Outcome o = shell("cat " + in + " | " + cli + " --axis z --angle 30 - " + in);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(read_file(in), expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"in.geom"});
}

TEST_F(Outcomes, AnErrorLeavesThePreviousOutputAsItWas)
{
    write_file(in, sample);
    write_file(out, "old output");
    ::chmod(out.c_str(), 0640);
    Outcome typo = shell(cli + " --axis z --angle 3O " + in + " " + out);
    EXPECT_EQ(typo.status, 1);
    EXPECT_EQ(typo.out, "frameturn-cli: '3O' is not a valid floating point value.\n");
    EXPECT_EQ(read_file(out), "old output");
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.geom", "out.geom"}));

    // A successful run replaces it, keeping its permission bits.
    EXPECT_EQ(shell(cli + " --axis z --angle 30 " + in + " " + out).status, 0);
    EXPECT_EQ(read_file(out), converted(sample));
    EXPECT_EQ(std::filesystem::status(out).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read);
}

// Interrupted in the middle of its output, cut mid-line: the previous output
// stays whole. SIGKILL cannot be handled and leaves the new file beside it.
class Interrupted : public Outcomes, public ::testing::WithParamInterface<int> {};

TEST_P(Interrupted, LeavesThePreviousOutput)
{
    const int signal = GetParam();
    write_file(out, "old output");
    write_file(folder / "turn.svg", "old picture");
    int feed[2];
    ASSERT_EQ(::pipe(feed), 0);
    ::fcntl(feed[1], F_SETFD, FD_CLOEXEC);
    // The picture's new file is under way too, and goes with the output's.
    Child child({"--picture", folder / "turn.svg", "--axis", "z", "--angle", "30", "-", out}, log, feed[0]);
    ::close(feed[0]);
    std::string some;
    while (some.size() < 256 << 10)
        some += sample;
    some += "unfinished\r\n3\r\n1 1.0 2.0";
    ASSERT_EQ(::write(feed[1], some.data(), some.size()), static_cast<ssize_t>(some.size()));

    // Wait until part of the new output is on disk.
    auto new_file_written = [&] {
        for (const std::string& name : entries()) {
            if (name.starts_with(".out.geom.") && std::filesystem::file_size(folder / name) > 0)
                return true;
        }
        return false;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!new_file_written() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(new_file_written());

    child.signal(signal);
    Outcome o = child.wait();
    ::close(feed[1]);
    EXPECT_EQ(o.signal, signal);
    EXPECT_EQ(read_file(out), "old output");
    EXPECT_EQ(read_file(folder / "turn.svg"), "old picture");
    EXPECT_EQ(entries().size(), signal == SIGKILL ? 4u : 2u);
}

// Every signal whose default action ends the program, the real-time ones
// included, removes the new file and ends it by that action.
INSTANTIATE_TEST_SUITE_P(Outcomes, Interrupted,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGXFSZ,
                                           SIGSYS, SIGRTMIN, SIGRTMAX, SIGKILL),
                         [](const auto& info) {
                             if (info.param >= SIGRTMIN)
                                 return "RT" + std::to_string(info.param - SIGRTMIN);
                             return std::string(sigabbrev_np(info.param));
                         });

TEST_F(Outcomes, AnEndlessLineFillsTheDiskNotTheMemory)
{
    // /dev/zero is one title without end. Writes fail past 128 MB as on a
    // full disk; the title is never held whole, and the run ends there.
    write_file(out, "old output");
    constexpr rlim_t disk = 128 << 20;
    Child child({"--axis", "z", "--angle", "30", "/dev/zero", out}, log, -1, disk);
    Outcome o = child.wait();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(read_file(log), "frameturn-cli: " + out + ": I/O error 112.\n");
    EXPECT_EQ(read_file(out), "old output");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.geom"});
    // The peak includes what the child shared with this process before it
    // started the program: about 50 MB for a sanitizer build.
    EXPECT_LT(o.peak_kilobytes, 64 << 10);
}

// A run that ends early still writes what it read and reports the count,
// then names the file and line on the standard error and exits 3.
TEST_F(Outcomes, AnInputThatEndsEarlyIsStatus3WithItsLine)
{
    struct Case {
        std::string input;
        std::string diagnostic;
    } cases[] = {
        {"A\r\nx\r\n", ":2: the atom count is not a 32-bit integer"},
        {sample + "B\r\n2\r\n1 1 2 3\r\n2.5 1 2 3\r\n", ":99: an integer field of an atom line is not a 32-bit integer"},
        {"A\r\n1\r\n1 1 2,5 3\r\nB\r\n0\r\n", ":3: a real field of an atom line is not a number"},
    };
    for (const Case& c : cases) {
        write_file(in, c.input);
        const std::string expected = converted(c.input);
        Outcome o = shell(cli + " --axis z --angle 30 " + in + " " + out + " 2>&1 >/dev/null");
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.out, "frameturn-cli: " + in + c.diagnostic + "\n");
        EXPECT_EQ(read_file(out), expected);
        // Through a pipe, the count goes to the standard error before it.
        Outcome piped = shell(cli + " --axis z --angle 30 - - < " + in + " 2>&1 >/dev/null");
        EXPECT_EQ(piped.status, 3);
        EXPECT_EQ(piped.out.substr(piped.out.find('\n') + 1), "frameturn-cli: standard input" + c.diagnostic + "\n");
    }
}

TEST_F(Outcomes, AnAngleOf2To63RadiansOrMoreIsWarnedAbout)
{
    write_file(in, "A\r\n1\r\n1 1 2 3\r\n");
    const char* const warning = "frameturn-cli: warning: the angle is 2^63 radians or more, where its sine and "
                                "cosine are taken as 0: every atom lands on the axis\n";
    // 2^63 radians is about 5.28460e20 degrees.
    Outcome o = shell(cli + " --axis z --angle 5.2847e20 " + in + " " + out);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string(warning) + "1 geometries.\n");
    EXPECT_EQ(read_file(out), "A\r\n1\r\n   1    0.000000    0.000000    3.000000\r\n");
    EXPECT_EQ(shell(cli + " --axis z --angle 5.2845e20 " + in + " " + out).out, "1 geometries.\n");
}

TEST_F(Outcomes, FileNamesAreTakenLiterally)
{
    // No drive letters, whatever HOME holds, and a backslash is part of a name.
    write_file(folder / "in\\put.geom", sample);
    Outcome o = shell("cd " + folder.path().string() + " && HOME=" + folder.path().string() + " " + cli +
                      " --axis z --angle 30 'in\\put.geom' c:out.geom");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(read_file(folder / "c:out.geom"), converted(sample));
}

// A name of one of the program's descriptors is that descriptor, written
// where it stands, as "-" is: never reopened, emptied or renamed over.
TEST_F(Outcomes, ANamedDescriptorIsWrittenWhereItStands)
{
    write_file(in, sample);
    const std::string turned = converted(sample);
    std::filesystem::create_symlink("/dev/stdout", folder / "link");
    struct Case {
        std::string script;
        std::string file;      // what it holds afterwards
        std::string expected;
    } cases[] = {
        {"echo earlier > log.txt; $CLI --axis z --angle 30 in.geom /dev/stdout >> log.txt", "log.txt",
         "earlier\n" + turned},
        {"{ echo HEADER; $CLI --axis z --angle 30 in.geom /dev/fd/1; echo FOOTER; } > all.txt", "all.txt",
         "HEADER\n" + turned + "FOOTER\n"},
        {"$CLI --axis z --angle 30 in.geom /proc/self/fd/1 | cat > piped.txt", "piped.txt", turned},
        {"echo earlier > log.txt; $CLI --axis z --angle 30 in.geom link >> log.txt", "log.txt", "earlier\n" + turned},
        {"$CLI --axis z --angle 30 in.geom >(cat > substituted.txt); wait $!", "substituted.txt", turned},
        {"$CLI --axis z --angle 30 in.geom /dev/stderr 2> err.txt", "err.txt", turned},
        {"$CLI --axis z --angle 30 in.geom /dev/fd/5 5>> log.txt", "log.txt", "earlier\n" + turned},
    };
    for (const Case& c : cases) {
        write_file(folder / "log.txt", "earlier\n");
        Outcome o = bash(folder.path(), c.script);
        EXPECT_EQ(o.status, 0) << c.script;
        EXPECT_EQ(read_file(folder / c.file), c.expected) << c.script;
        // The count never lands in the output.
        EXPECT_EQ(o.out, "12 geometries.\n") << c.script;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));

    // The input itself by a descriptor's name is refused, as by any name;
    // the message names the output as given.
    struct Refused {
        const char* script;
        const char* message;
    } refused[] = {
        {"$CLI --axis z --angle 30 - /dev/stdin < in.geom", "frameturn-cli: /dev/stdin: I/O error 32.\n"},
        {"$CLI --axis z --angle 30 in.geom /dev/fd/7 7>> in.geom", "frameturn-cli: /dev/fd/7: I/O error 32.\n"},
    };
    for (const Refused& r : refused) {
        Outcome o = bash(folder.path(), r.script);
        EXPECT_EQ(o.status, 1) << r.script;
        EXPECT_EQ(o.out, r.message) << r.script;
    }
    EXPECT_EQ(read_file(in), sample);
    Outcome closed = bash(folder.path(), "$CLI --axis z --angle 30 in.geom /dev/fd/9");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.out, "frameturn-cli: /dev/fd/9: I/O error 6.\n");
    Outcome full = bash(folder.path(), "$CLI --axis z --angle 30 in.geom - 2>&1 >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "frameturn-cli: standard output: I/O error 112.\n");
}

// A FIFO is opened as cat opens it: the run waits for the other end.
TEST_F(Outcomes, AFifoWaitsForItsPeer)
{
    write_file(in, sample);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    Outcome reading = bash(folder.path(), "(sleep 0.3; timeout 10 cat in.geom > fifo) &\n"
                                          "timeout 10 $CLI --axis z --angle 30 fifo out.geom; echo $?; wait");
    EXPECT_EQ(reading.out, "12 geometries.\n0\n");
    EXPECT_EQ(read_file(out), converted(sample));

    Outcome writing = bash(folder.path(), "(sleep 0.3; timeout 10 cat fifo > got.txt) &\n"
                                          "timeout 10 $CLI --axis z --angle 30 in.geom fifo; echo $?; wait");
    EXPECT_EQ(writing.out, "12 geometries.\n0\n");
    EXPECT_EQ(read_file(folder / "got.txt"), converted(sample));
}

// A read that fails ends the run as a failed write does: status 1, the
// error, no count, and a replaced output keeps its old contents; a direct
// output keeps what reached it.
TEST_F(Outcomes, AFailedReadIsAnError)
{
    struct Case {
        std::string input;
        std::string message;
    } cases[] = {
        {"- < /tmp", "frameturn-cli: standard input: File access denied."},
        {"- <&-", "frameturn-cli: standard input: I/O error 6."},
        {"/proc/self/mem", "frameturn-cli: /proc/self/mem: I/O error 1117."},
    };
    for (const Case& c : cases) {
        write_file(out, "old output");
        Outcome o = bash(folder.path(), "$CLI --axis z --angle 30 " + c.input + " out.geom");
        EXPECT_EQ(o.status, 1) << c.input;
        EXPECT_EQ(o.out, c.message + "\n") << c.input;
        EXPECT_EQ(read_file(out), "old output") << c.input;
    }
    Outcome piped = bash(folder.path(), "$CLI --axis z --angle 30 - - < /tmp 2> err.txt");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out, "\r\n0\r\n");  // written before the loop saw the failure
    EXPECT_EQ(read_file(folder / "err.txt"), "frameturn-cli: standard input: File access denied.\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"err.txt", "out.geom"}));
}

// The new file is made relative to the output's folder: a name as long as
// the system allows is no longer made too long by it.
TEST_F(Outcomes, AnOutputNameOfAlmostPathMaxIsReplaced)
{
    write_file(in, sample);
    std::string deep = folder.path().string();
    while (deep.size() < 3880) {
        deep += "/" + std::string(199, 'd');
        ASSERT_TRUE(std::filesystem::create_directory(deep));
    }
    for (std::size_t length : {4088u, 4095u}) {
        const std::string name = deep + "/" + std::string(length - deep.size() - 1, 'o');
        write_file(name, "old output");
        Outcome o = shell(cli + " --axis z --angle 30 " + in + " " + name);
        EXPECT_EQ(o.status, 0) << o.out;
        EXPECT_EQ(read_file(name), converted(sample));
        std::filesystem::remove(name);
    }
}

// A file mounted on the output's name cannot be renamed over: refused before
// any reading, here of an input that never ends.
TEST_F(Outcomes, AMountedOutputIsRefusedBeforeReading)
{
    write_file(folder / "other", "other");
    write_file(out, "old output");
    if (shell("unshare -m true").status != 0)
        GTEST_SKIP() << "no mount namespace here";
    Outcome o = bash(folder.path(), "unshare -m sh -c 'mount --bind other out.geom || exit 77; "
                                    "timeout 10 \"$0\" --axis z --angle 30 /dev/zero out.geom' \"$CLI\"");
    if (o.status == 77)
        GTEST_SKIP() << "no bind mounts here";
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "frameturn-cli: out.geom: I/O error 32.\n");
    EXPECT_EQ(read_file(out), "old output");
    EXPECT_EQ(entries(), (std::vector<std::string>{"other", "out.geom"}));
}

// The picture of the first geometry is written beside the output, replaced
// as the output is, and only when the conversion went through.
TEST_F(Outcomes, APictureIsWrittenWithTheOutput)
{
    write_file(in, sample);
    Outcome o = bash(folder.path(), "$CLI --picture=turn.svg --axis z --angle 90 in.geom out.geom && "
                                    "xmllint --noout turn.svg");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(o.out, "12 geometries.\n");
    EXPECT_EQ(read_file(out), converted(sample, "--axis z --angle 90"));
    EXPECT_NE(read_file(folder / "turn.svg").find("90° about Z"), std::string::npos);

    // To the standard output, with the count on the standard error.
    Outcome piped = bash(folder.path(), "$CLI --picture - --axis z --angle 90 in.geom out.geom 2> err.txt");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, read_file(folder / "turn.svg"));
    EXPECT_EQ(read_file(folder / "err.txt"), "12 geometries.\n");

    // Up to a malformed field after the first geometry it is drawn; a run that
    // never finished one draws nothing and leaves no new file.
    write_file(folder / "turn.svg", "old picture");
    write_file(in, "A\r\nx\r\n");
    Outcome none = bash(folder.path(), "$CLI --picture=turn.svg --axis z --angle 90 in.geom out.geom");
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(read_file(folder / "turn.svg"), "old picture");
    write_file(in, "A\r\n1\r\n8 1.5 0 0\r\nB\r\nx\r\n");
    Outcome one = bash(folder.path(), "$CLI --picture=turn.svg --axis z --angle 90 in.geom out.geom");
    EXPECT_EQ(one.status, 3);
    EXPECT_NE(read_file(folder / "turn.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(entries(), (std::vector<std::string>{"err.txt", "in.geom", "out.geom", "turn.svg"}));
}

// A picture that names the input or the output, by any name, is refused
// before anything is written, and the message names the picture.
TEST_F(Outcomes, APictureNeverNamesTheInputOrTheOutput)
{
    write_file(in, sample);
    write_file(out, "old output");
    std::filesystem::create_symlink("in.geom", folder / "link");
    std::filesystem::create_hard_link(out, folder / "hard.geom");
    const std::vector<std::string> before = entries();
    for (const char* picture : {"in.geom", "link", "./out.geom", "hard.geom"}) {
        Outcome o = bash(folder.path(), std::string("$CLI --picture=") + picture + " --axis z --angle 90 in.geom out.geom");
        EXPECT_EQ(o.status, 1) << picture;
        EXPECT_EQ(o.out, "frameturn-cli: " + std::string(picture) + ": I/O error 32.\n") << picture;
        EXPECT_EQ(entries(), before) << picture;
    }
    Outcome fresh = bash(folder.path(), "$CLI --picture=new.geom --axis z --angle 90 in.geom ./new.geom");
    EXPECT_EQ(fresh.out, "frameturn-cli: new.geom: I/O error 32.\n");
    Outcome named = bash(folder.path(), "$CLI --picture=/dev/stdout --axis z --angle 90 in.geom - | cat");
    EXPECT_EQ(named.out, "frameturn-cli: /dev/stdout: I/O error 32.\n");
    // Two descriptors of one open file, or of one pipe.
    Outcome same = bash(folder.path(), "$CLI --picture=/dev/stderr --axis z --angle 90 in.geom - >both.txt 2>&1; "
                                       "echo $?; cat both.txt; rm both.txt");
    EXPECT_EQ(same.out, "1\nframeturn-cli: /dev/stderr: I/O error 32.\n");
    Outcome numbered = bash(folder.path(), "$CLI --picture=/dev/fd/3 --axis z --angle 90 in.geom /dev/fd/4 4>f 3>&4; "
                                           "echo $?; wc -c <f; rm f");
    EXPECT_EQ(numbered.out, "frameturn-cli: /dev/fd/3: I/O error 32.\n1\n0\n");
    Outcome piped = bash(folder.path(), "$CLI --picture=/dev/stderr --axis z --angle 90 in.geom - 2>&1 | cat");
    EXPECT_EQ(piped.out, "frameturn-cli: /dev/stderr: I/O error 32.\n");
    Outcome both = bash(folder.path(), "$CLI --picture=- --axis z --angle 90 in.geom -");
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(read_file(in), sample);
    EXPECT_EQ(read_file(out), "old output");
    EXPECT_EQ(entries(), before);
}

// A failure of the output or of the picture keeps both old files.
TEST_F(Outcomes, AFailureKeepsBothOldFiles)
{
    write_file(in, sample);
    write_file(out, "old output");
    write_file(folder / "turn.svg", "old picture");
    struct Case {
        std::string script;
        std::string message;
    } cases[] = {
        {"$CLI --picture=turn.svg --axis z --angle 9O in.geom out.geom",
         "frameturn-cli: '9O' is not a valid floating point value.\n"},
        {"$CLI --picture=/dev/full --axis z --angle 90 in.geom out.geom", "frameturn-cli: /dev/full: I/O error 112.\n"},
        {"(trap '' XFSZ; ulimit -f 2; $CLI --picture=turn.svg --axis z --angle 90 in.geom out.geom)",
         "frameturn-cli: turn.svg: I/O error 112.\n"},
    };
    for (const Case& c : cases) {
        Outcome o = bash(folder.path(), c.script);
        EXPECT_EQ(o.status, 1) << c.script;
        EXPECT_EQ(o.out, c.message) << c.script;
        EXPECT_EQ(read_file(out), "old output") << c.script;
        EXPECT_EQ(read_file(folder / "turn.svg"), "old picture") << c.script;
        EXPECT_EQ(entries(), (std::vector<std::string>{"in.geom", "out.geom", "turn.svg"})) << c.script;
    }
}

}  // namespace
