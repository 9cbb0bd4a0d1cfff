#pragma once
// frameturn-cli started by a test: through a shell, or directly as a child
// that the test can signal and bound.

#include "tests/cli/exec_cli.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cli_test {

inline const std::string cli = FRAMETURN_CLI;

struct Outcome {
    int status = -1;  // the exit status, or -1
    int signal = 0;   // the signal that ended it, or 0
    std::string out;  // standard output and error, or what `run` chose
    long peak_kilobytes = 0;
};

// A shell command line; standard output and error both land in `out`
// unless it redirects them itself.
inline Outcome shell(const std::string& command)
{
    std::string full = "{ LC_ALL=C " + command + "; } 2>&1";
    std::FILE* pipe = ::popen(full.c_str(), "r");
    Outcome outcome;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        outcome.out.append(buffer, n);
    int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A bash script run in `folder` with $CLI naming the program: for what only
// bash spells, such as >(...). Standard output and error both land in `out`
// unless it redirects them itself.
inline Outcome bash(const std::string& folder, const std::string& script)
{
    testing_support::write_file(folder + "/.script", "cd " + folder + "\nCLI=" + cli + "\n" + script + "\n");
    Outcome outcome = shell("bash " + folder + "/.script");
    std::filesystem::remove(folder + "/.script");
    return outcome;
}

// The program started directly, so that a test can signal it or bound it.
class Child {
public:
    // `input` becomes its standard input (-1: /dev/null); standard output
    // and error go to `log`. A file size limit makes writes beyond it fail
    // as on a full disk. On one core, it runs on one thread.
    Child(std::vector<std::string> arguments, const std::string& log, int input = -1, rlim_t file_limit = 0,
          bool one_core = false)
    {
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        cpu_set_t cores;
        if (one_core && ::sched_getaffinity(0, sizeof cores, &cores) == 0) {
            std::size_t first = 0;
            while (!CPU_ISSET(first, &cores))
                ++first;
            CPU_ZERO(&cores);
            CPU_SET(first, &cores);
            ::sched_setaffinity(0, sizeof cores, &cores);
        }
        // Every signal at its default action, as a login shell starts a
        // program, whatever the test runner left ignored or blocked.
        for (int number = 1; number < NSIG; ++number)
            if (number != SIGKILL && number != SIGSTOP)
                ::signal(number, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int null = ::open("/dev/null", O_RDONLY);
        ::dup2(input >= 0 ? input : null, 0);
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (file_limit != 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{file_limit, file_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        cli_test::exec_cli(std::move(arguments));
    }

    void signal(int number) { ::kill(pid_, number); }

    Outcome wait()
    {
        int status = 0;
        rusage usage{};
        ::wait4(pid_, &status, 0, &usage);
        Outcome outcome;
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        outcome.peak_kilobytes = usage.ru_maxrss;
        return outcome;
    }

private:
    pid_t pid_;
};

// A test in a folder of its own, with an input, an output and a log there.
class InFolder : public ::testing::Test {
protected:
    // The folder's entries, apart from the log: a leftover file shows here.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename() != "log")
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The output of an undisturbed run over `bytes`.
    std::string converted(const std::string& bytes, const std::string& options = "--axis z --angle 30")
    {
        testing_support::write_file(folder / "reference.in", bytes);
        shell(cli + " " + options + " " + folder / "reference.in" + " " + folder / "reference.out");
        std::string out = testing_support::read_file(folder / "reference.out");
        std::filesystem::remove(folder / "reference.in");
        std::filesystem::remove(folder / "reference.out");
        return out;
    }

    testing_support::TempFolder folder;
    std::string in = folder / "in.geom";
    std::string out = folder / "out.geom";
    std::string log = folder / "log";
};

}  // namespace cli_test
