// frameturn-cli's progress line, through a pseudo-terminal: there on a
// terminal for a run that lasts, and nowhere else.

#include "tests/cli/exec_cli.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::read_file;
using testing_support::TempFolder;

namespace {

const std::string sample = read_file(TEST_DATA_DIR "/g2-sample.geom");  // 12 geometries

struct Seen {
    std::string terminal;  // what reached the terminal, as its master reads it
    std::string log;       // standard error, when it is no terminal
    int status = -1;
};

// Runs the program with its standard input fed from a pipe in two parts,
// the second 1.3 s after the program read the first, so that the run lasts
// that long. Standard output is the
// terminal; standard error too, unless `error_to_log`.
Seen run_on_terminal(std::vector<std::string> arguments, bool error_to_log, const std::string& log)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    int feed[2];
    EXPECT_EQ(::pipe(feed), 0);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int slave = ::open(terminal.c_str(), O_RDWR);
        ::dup2(feed[0], 0);
        ::dup2(slave, 1);
        ::dup2(error_to_log ? ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : slave, 2);
        ::close(master);
        ::close(feed[1]);
        cli_test::exec_cli(std::move(arguments));
    }
    ::close(feed[0]);

    Seen seen;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                seen.terminal.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;  // EIO: the program and its terminal are gone
        }
    });
    const std::string first = sample + sample;
    EXPECT_EQ(::write(feed[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // Once the program has read the first part its run has begun, however
    // late a busy machine started it: from then on, 1.3 s of its run.
    for (int unread = 1; ::ioctl(feed[1], FIONREAD, &unread) == 0 && unread > 0;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_EQ(::write(feed[1], sample.data(), sample.size()), static_cast<ssize_t>(sample.size()));
    ::close(feed[1]);

    int status = 0;
    ::waitpid(pid, &status, 0);
    reader.join();
    ::close(master);
    seen.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (error_to_log)
        seen.log = read_file(log);
    return seen;
}

class ProgressOnATerminal : public ::testing::Test {
protected:
    TempFolder folder;
    std::string out = folder / "out.geom";
    std::string log = folder / "log";
};

TEST_F(ProgressOnATerminal, ALongRunShowsTheLineAndClearsItBeforeTheCount)
{
    const Seen seen = run_on_terminal({"--axis=z", "--angle=30", "-", out}, false, log);
    EXPECT_EQ(seen.status, 0);
    // Drawn when the second part comes, with bytes and throughput only: a
    // pipe has no size. The blanks that clear the line are as many as its
    // text had characters.
    const std::string shown = seen.terminal.substr(0, seen.terminal.find('\r', 1));
    EXPECT_EQ(shown.substr(0, 9), "\r9.3 kB  ") << seen.terminal;
    EXPECT_EQ(shown.substr(shown.size() - 5), " kB/s") << seen.terminal;
    std::string ending(shown.size() - 1, ' ');
    ending.insert(0, 1, '\r');
    ending.append("\r36 geometries.\r\n");
    EXPECT_EQ(seen.terminal.substr(seen.terminal.size() - ending.size()), ending) << seen.terminal;
}

TEST_F(ProgressOnATerminal, NothingOfItElsewhere)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool error_to_log;
        std::string terminal, log;
    } cases[] = {
        {"quiet", {"--quiet", "--axis=z", "--angle=30", "-", out}, false, "36 geometries.\r\n", ""},
        {"standard error no terminal", {"--axis=z", "--angle=30", "-", out}, true, "36 geometries.\r\n", ""},
        {"standard error no terminal, output -", {"--axis=z", "--angle=30", "-", "-"}, true, "", "36 geometries.\n"},
    };
    for (Case& c : cases) {
        const Seen seen = run_on_terminal(c.arguments, c.error_to_log, log);
        EXPECT_EQ(seen.status, 0) << c.name;
        if (c.arguments.back() == "-")
            EXPECT_EQ(seen.terminal.find("B/s"), std::string::npos) << c.name;
        else
            EXPECT_EQ(seen.terminal, c.terminal) << c.name;
        EXPECT_EQ(seen.log, c.log) << c.name;
    }
}

TEST_F(ProgressOnATerminal, NotOverTheGeometriesOnTheSameTerminal)
{
    const Seen seen = run_on_terminal({"--axis=z", "--angle=30", "-", "-"}, false, log);
    EXPECT_EQ(seen.status, 0);
    EXPECT_EQ(seen.terminal.find("B/s"), std::string::npos);
    EXPECT_NE(seen.terminal.find("36 geometries.\r\n"), std::string::npos);
}

}  // namespace
