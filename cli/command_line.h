#pragma once
// The arguments of frameturn-cli.
//
//   frameturn-cli [--bond-table] --axis x|y|z --angle DEGREES INPUT OUTPUT
//
// INPUT "-" reads the standard input and OUTPUT "-" writes the standard
// output, so the tool works in a pipe.

#include "geometry/conversion_run.h"

#include <string>
#include <vector>

namespace cli {

struct CommandLine {
    enum class Action { convert, help, usage_error };
    Action action = Action::usage_error;
    geometry::RunInputs inputs;  // all but the decimal symbol
    std::string problem;         // what is wrong, for a usage error
};

CommandLine parse_command_line(const std::vector<std::string>& arguments);

extern const char* const usage;

}  // namespace cli
