#pragma once
// The arguments of frameturn-cli, in the manner of GNU tools.
//
//   frameturn-cli [--bond-table] [--picture=FILE] [--quiet] --axis=x|y|z --angle=DEGREES INPUT OUTPUT
//
// A long option's value follows "=" or comes as the next argument, whatever
// it looks like: "--angle -90" is a negative angle. "--" ends the options.
// INPUT "-" reads the standard input and OUTPUT "-" writes the standard
// output, so the tool works in a pipe.

#include "geometry/run/conversion_run.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CommandLine {
    enum class Action { convert, help, version, usage_error };
    Action action = Action::usage_error;
    geometry::RunInputs inputs;  // all but the decimal symbol
    std::optional<geometry::Output> picture;  // --picture
    bool quiet = false;          // no progress line
    std::string problem;         // what is wrong, for a usage error
    // The files as messages name them: as given, "-" as the shells and GNU
    // tools name it ("standard input", "standard output").
    struct Names {
        std::string input, output, picture;
    } names;
};

CommandLine parse_command_line(const std::vector<std::string>& arguments);

extern const char* const usage;
// "frameturn-cli 1.0.0\n", from the project's version.
extern const char* const version;
// Follows the problem of a usage error.
extern const char* const try_help;

}  // namespace cli
