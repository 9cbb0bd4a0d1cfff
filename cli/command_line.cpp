#include "cli/command_line.h"

namespace cli {

const char* const usage =
    "usage: frameturn-cli [--bond-table] --axis x|y|z --angle DEGREES INPUT OUTPUT\n"
    "\n"
    "Turns every atom of every geometry in INPUT about one coordinate axis by\n"
    "DEGREES and writes the geometries to OUTPUT in the same layout.\n"
    "\n"
    "  --axis x|y|z    the axis to turn about\n"
    "  --angle DEGREES the angle, written with the locale's decimal symbol\n"
    "  --bond-table    atom lines carry seven bond integers and a final real\n"
    "  --help          show this text\n"
    "\n"
    "INPUT - reads the standard input; OUTPUT - writes the standard output.\n"
    "OUTPUT is replaced without a question; it may not be INPUT itself.\n"
    "Prints the number of geometries written (on the standard error when\n"
    "OUTPUT is -). Exit status: 0 done, 1 the conversion failed, 2 bad usage.\n";

namespace {

CommandLine refuse(std::string problem)
{
    CommandLine line;
    line.action = CommandLine::Action::usage_error;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    CommandLine line;
    bool have_axis = false;
    bool have_angle = false;
    bool options_done = false;
    std::vector<std::string> files;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_done || argument == "-" || argument.rfind("-", 0) != 0) {
            files.push_back(argument);
        } else if (argument == "--") {
            options_done = true;
        } else if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        } else if (argument == "--bond-table") {
            line.inputs.layout = geometry::AtomLayout::bond_table;
        } else if (argument == "--axis" || argument == "--angle") {
            if (i + 1 == arguments.size())
                return refuse(argument + " needs a value");
            const std::string& value = arguments[++i];
            if (argument == "--angle") {
                line.inputs.angle_text = value;
                have_angle = true;
            } else if (value == "x" || value == "X") {
                line.inputs.axis = geometry::Axis::x;
                have_axis = true;
            } else if (value == "y" || value == "Y") {
                line.inputs.axis = geometry::Axis::y;
                have_axis = true;
            } else if (value == "z" || value == "Z") {
                line.inputs.axis = geometry::Axis::z;
                have_axis = true;
            } else {
                return refuse("unknown axis '" + value + "': use x, y or z");
            }
        } else {
            return refuse("unknown option '" + argument + "'");
        }
    }

    if (!have_axis)
        return refuse("--axis is missing");
    if (!have_angle)
        return refuse("--angle is missing");
    if (files.size() != 2)
        return refuse("INPUT and OUTPUT are needed");
    if (files[0].empty() || files[1].empty())
        return refuse("an empty file name");

    line.inputs.input_path = files[0] == "-" ? std::string() : files[0];
    if (files[1] == "-")
        line.inputs.output_to_standard_output = true;
    else
        line.inputs.output_path = files[1];
    line.action = CommandLine::Action::convert;
    return line;
}

}  // namespace cli
