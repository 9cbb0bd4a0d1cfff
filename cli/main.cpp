// frameturn-cli: the conversion run for scripts and pipelines.

#include "cli/command_line.h"
#include "platform/errors.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Large blocks: the command line is not bound to the windows' 128 bytes,
// and the bytes written are the same whatever the block size.
constexpr std::size_t block_size = 64 * 1024;

char locale_decimal_symbol()
{
    std::setlocale(LC_ALL, "");
    const std::lconv* conventions = std::localeconv();
    if (conventions && conventions->decimal_point && conventions->decimal_point[0])
        return conventions->decimal_point[0];
    return '.';
}

// As the error box shows it: a full stop after a message that does not
// already end in one.
std::string with_full_stop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::CommandLine line = cli::parse_command_line(arguments);
    switch (line.action) {
    case cli::CommandLine::Action::help:
        std::fputs(cli::usage, stdout);
        return 0;
    case cli::CommandLine::Action::version:
        std::fputs(cli::version, stdout);
        return 0;
    case cli::CommandLine::Action::usage_error:
        std::fprintf(stderr, "frameturn-cli: %s\n%s", line.problem.c_str(), cli::try_help);
        return 2;
    case cli::CommandLine::Action::convert: break;
    }

    line.inputs.decimal_symbol = locale_decimal_symbol();
    try {
        std::int32_t count = geometry::convert(line.inputs, {geometry::Counting::on, block_size});
        std::FILE* report = line.inputs.output_to_standard_output ? stderr : stdout;
        std::fprintf(report, "%d geometries.\n", count);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", with_full_stop(error.what()).c_str());
        return 1;
    }
}
