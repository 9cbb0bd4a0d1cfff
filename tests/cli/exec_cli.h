#pragma once
// In a test's child process: becomes frameturn-cli with `arguments`, or
// ends with status 127 when it cannot be started.

#include <string>
#include <unistd.h>
#include <vector>

namespace cli_test {

[[noreturn]] inline void exec_cli(std::vector<std::string> arguments)
{
    const std::string cli = FRAMETURN_CLI;
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(cli.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace cli_test
