// frameturn-cli: the conversion run for scripts and pipelines.

#include "cli/command_line.h"
#include "cli/run_with_picture.h"
#include "cli/progress_line.h"
#include "platform/cores.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/left_behind.h"
#include "platform/terminal.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

// Large blocks: the command line is not bound to the windows' 128 bytes,
// and the bytes written are the same whatever the block size.
constexpr std::size_t block_size = 64 * 1024;
// Writes handed to the writing thread at a time: the handing over costs
// next to nothing at this size, and memory stays at a few megabytes.
constexpr std::size_t writes_per_chunk = 4096;

char locale_decimal_symbol()
{
    std::setlocale(LC_ALL, "");
    const std::lconv* conventions = std::localeconv();
    if (conventions && conventions->decimal_point && conventions->decimal_point[0])
        return conventions->decimal_point[0];
    return '.';
}

// "frameturn-cli: in.geom: " before a message that concerns a file, as
// GNU tools begin theirs; "frameturn-cli: " before one that concerns none.
std::string prefix(const std::string& file)
{
    return file.empty() ? "frameturn-cli: " : "frameturn-cli: " + file + ": ";
}

// The file that an error concerns: the picture, or one of the run's.
const std::string& name_of(const cli::CommandLine& line, bool picture, geometry::RunFile file)
{
    static const std::string none;
    if (picture)
        return line.names.picture;
    switch (file) {
    case geometry::RunFile::none: break;
    case geometry::RunFile::input: return line.names.input;
    case geometry::RunFile::output: return line.names.output;
    }
    return none;
}

// "in.geom:3", where an input line is concerned.
std::string at_line(const cli::CommandLine& line, std::int64_t number)
{
    return line.names.input + ":" + std::to_string(number);
}

// Where a script learns why the output ends before the input did.
std::string early_end(const geometry::RunResult& result)
{
    using geometry::RunEnd;
    switch (result.end) {
    case RunEnd::malformed_count: return "the atom count is not a 32-bit integer";
    case RunEnd::malformed_atom_integer: return "an integer field of an atom line is not a 32-bit integer";
    case RunEnd::malformed_atom_real: return "a real field of an atom line is not a number";
    case RunEnd::end_of_input:
    case RunEnd::read_failed:  // the run raised it as an error
    case RunEnd::write_failed:
    case RunEnd::cancelled: break;
    }
    return "";
}

// A name such as /dev/stdout or /dev/fd/5 is written through that
// descriptor, as "-" is: opened anew, it would lose what stands before it.
void write_named_descriptor_directly(geometry::Output& output)
{
    if (output.kind != geometry::Output::Kind::replace_whole)
        return;
    if (int descriptor = platform::descriptor_named(output.path); descriptor >= 0)
        output = {geometry::Output::Kind::descriptor, {}, descriptor};
}

bool writes_to(const geometry::Output& output, int descriptor)
{
    return output.kind == geometry::Output::Kind::descriptor && output.descriptor == descriptor;
}

// Whether the output or the picture is written through `descriptor`.
bool writes_to(const cli::CommandLine& line, int descriptor)
{
    return writes_to(line.inputs.output, descriptor) || (line.picture && writes_to(*line.picture, descriptor));
}

// Only for someone watching standard error, and not on the terminal that
// shows the geometries themselves.
bool shows_progress(const cli::CommandLine& line)
{
    return !line.quiet && platform::is_terminal(stderr) && !writes_to(line, 2)
        && !(writes_to(line, 1) && platform::is_terminal(stdout));
}

// A file the last step had to leave beside the output or the picture, old
// contents or new, is named whatever the status: nothing else would tell.
void say_what_is_left_behind()
{
    for (const platform::LeftBehind& left : platform::take_left_behind())
        std::fprintf(stderr, "frameturn-cli: %s: %s\n", left.path.c_str(), left.message.c_str());
}

// An exit status of 1 always comes with a line that says why, in the
// words of the window's error box, and which file.
int failed(const std::string& message, const std::string& file, std::optional<cli::ProgressLine>& progress)
{
    if (progress)
        progress->clear();
    std::fprintf(stderr, "%s%s\n", prefix(file).c_str(),
                 platform::with_full_stop(message.empty() ? "Unknown error" : message).c_str());
    say_what_is_left_behind();
    return 1;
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
    write_named_descriptor_directly(line.inputs.output);
    if (line.picture)
        write_named_descriptor_directly(*line.picture);
    std::optional<cli::ProgressLine> progress;
    if (shows_progress(line))
        progress.emplace(stderr);
    geometry::RunOptions options{.counting = geometry::Counting::on, .block_size = block_size};
    // The output is written on a thread of its own where a second core can
    // take it.
    if (platform::usable_cores() > 1)
        options.parallel_chunk = writes_per_chunk;
    options.progress = progress ? &*progress : nullptr;
    geometry::RunFile concerned = geometry::RunFile::none;
    options.concerned = &concerned;
    bool picture_concerned = false;
    try {
        const geometry::RunResult result =
            cli::run_with_picture(line.inputs, options, line.picture, &picture_concerned);
        if (progress)
            progress->clear();
        say_what_is_left_behind();
        if (result.onto_the_axis)
            std::fputs("frameturn-cli: warning: the angle is 2^63 radians or more, where its sine and cosine are "
                       "taken as 0: every atom lands on the axis\n", stderr);
        if (result.end == geometry::RunEnd::write_failed) {
            // Only a file written directly gets here: a replacement refuses to close.
            return failed(platform::io_error_message(result.code), line.names.output, progress);
        }
        // Said where the geometries were written: a run that failed may
        // have read past where one thread would have stopped.
        if (result.line_with_more_fields != 0)
            std::fprintf(stderr, "%swarning: the atom lines hold more fields than the plain layout reads; "
                         "--bond-table reads them\n", prefix(at_line(line, result.line_with_more_fields)).c_str());
        std::FILE* report = writes_to(line, 1) ? stderr : stdout;
        std::fprintf(report, "%d geometries.\n", result.geometries);
        if (result.end != geometry::RunEnd::end_of_input) {
            std::fflush(report);
            std::fprintf(stderr, "%s%s\n", prefix(at_line(line, result.line)).c_str(), early_end(result).c_str());
            return 3;
        }
        return 0;
    } catch (const std::exception& error) {
        return failed(error.what(), name_of(line, picture_concerned, concerned), progress);
    } catch (...) {
        return failed("", name_of(line, picture_concerned, concerned), progress);
    }
}
