/*
 * Turns the argument list into a CommandLine: an action, the run's inputs, an optional picture
 * output and the names that messages use. One pass from left to right collects options and
 * operands in a Gathered; only after it are missing or surplus arguments looked for and the file
 * names made into inputs and outputs. The first problem ends the parse as a usage error, and a
 * help or version request ends it with that action, so later arguments go unread. No file is
 * opened here, and the angle stays text.
 */
#include "cli/command_line.h"

#include <array>
#include <optional>
#include <string_view>

namespace cli {

const char* const usage =
    "Usage: frameturn-cli [OPTION]... --axis=x|y|z --angle=DEGREES INPUT OUTPUT\n"
    "Turn every atom of every geometry in INPUT about one coordinate axis by\n"
    "DEGREES and write the geometries to OUTPUT in the same layout.\n"
    "\n"
    "      --axis=x|y|z     the axis to turn about\n"
    "      --angle=DEGREES  the angle, with the locale's decimal symbol;\n"
    "                         a negative one may follow: --angle -90\n"
    "      --bond-table     atom lines carry seven bond integers and a final real\n"
    "      --picture=FILE   also draw the first geometry before and after the turn\n"
    "                         as an SVG picture in FILE (- for the standard output)\n"
    "      --quiet          show no progress line during a long run\n"
    "  -h, --help           show this text and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "INPUT - reads the standard input; OUTPUT - writes the standard output, and\n"
    "so do /dev/stdout, /dev/fd/N and the like for their descriptors. A FIFO\n"
    "is waited for. OUTPUT may not be INPUT itself. A regular OUTPUT is replaced\n"
    "as a whole at the end of the run and left as it was after an error.\n"
    "Prints \"N geometries.\" (on the standard error when OUTPUT or the picture\n"
    "is -). The picture is written when the geometries were, and replaced as\n"
    "OUTPUT is; the leading integer of an atom is taken as its atomic number.\n"
    "Without --bond-table, atom lines that hold more fields than the plain\n"
    "layout reads are warned about once.\n"
    "A signal that ends the program leaves OUTPUT and the picture both as they\n"
    "were, or both new, with no temporary file beside them; only SIGKILL can\n"
    "leave a temporary file .NAME.XXXXXX, beside the old files.\n"
    "\n"
    "Exit status:\n"
    "  0  done (a last geometry cut short is completed with zeros)\n"
    "  1  an error: a file that could not be opened, read or written, the angle\n"
    "     or an overflow; the message names the file and says which\n"
    "  2  bad usage\n"
    "  3  the input ended early at a malformed field; the geometries before\n"
    "     that point were written\n";

const char* const version = "frameturn-cli " FRAMETURN_VERSION "\n";

const char* const try_help = "Try 'frameturn-cli --help' for more information.\n";

namespace {

enum class Option { axis, angle, bond_table, picture, quiet, help, version };

struct LongOption {
    std::string_view name;
    Option option;
    bool takes_value;
};

// Names stand without their dashes. A new option needs a row here, with the array's size raised,
// an Option value and a case in take_option; takes_value decides whether the parser may consume
// the next argument.
constexpr std::array<LongOption, 7> long_options = {{
    {"axis", Option::axis, true},
    {"angle", Option::angle, true},
    {"bond-table", Option::bond_table, false},
    {"picture", Option::picture, true},
    {"quiet", Option::quiet, false},
    {"help", Option::help, false},
    {"version", Option::version, false},
}};

// Only the full name matches: "--ang" finds nothing and is refused, not taken as a short form of
// "--angle".
std::optional<LongOption> find_long_option(std::string_view name)
{
    for (const LongOption& candidate : long_options)
        if (candidate.name == name)
            return candidate;
    return std::nullopt;
}

std::optional<geometry::Axis> axis_named(const std::string& value)
{
    if (value == "x" || value == "X")
        return geometry::Axis::x;
    if (value == "y" || value == "Y")
        return geometry::Axis::y;
    if (value == "z" || value == "Z")
        return geometry::Axis::z;
    return std::nullopt;
}

// Starts from a fresh CommandLine, so nothing gathered before the problem reaches the caller.
CommandLine refuse(std::string problem)
{
    CommandLine line;
    line.action = CommandLine::Action::usage_error;
    line.problem = std::move(problem);
    return line;
}

// What the arguments give, before the whole is checked.
struct Gathered {
    // Its action starts as usage_error, which the parsing loop reads as "no action asked for yet".
    CommandLine line;
    // Kept apart from the inputs because an enum field cannot show whether it was ever set.
    bool have_axis = false;
    bool have_angle = false;
    // In the order given: INPUT first, then OUTPUT.
    std::vector<std::string> files;
    // Unset without --picture, but set and empty after "--picture=", which whole_problem refuses.
    std::optional<std::string> picture;
};

// Takes one option with its value; the problem with it, or "".
std::string take_option(Option option, const std::string& value, Gathered& gathered)
{
    // A repeated option overwrites the earlier value, so "--axis=x --axis=y" turns about y; an
    // invalid axis is refused at once, even if a valid one follows.
    CommandLine& line = gathered.line;
    switch (option) {
    case Option::axis:
        if (std::optional<geometry::Axis> axis = axis_named(value)) {
            line.inputs.axis = *axis;
            gathered.have_axis = true;
            return "";
        }
        return "invalid axis '" + value + "': use x, y or z";
    case Option::angle:
        line.inputs.angle_text = value;
        // Any text counts as given here, even an empty one.
        gathered.have_angle = true;
        return "";
    case Option::bond_table: line.inputs.layout = geometry::AtomLayout::bond_table; return "";
    case Option::picture: gathered.picture = value; return "";
    case Option::quiet: line.quiet = true; return "";
    case Option::help: line.action = CommandLine::Action::help; return "";
    case Option::version: line.action = CommandLine::Action::version; return "";
    }
    return "";
}

// What is missing or too much once every argument is taken, or "".
std::string whole_problem(const Gathered& gathered)
{
    // The order of the checks picks the message: with no arguments at all it is "missing --axis".
    // The counts must be checked before files[0] and files[1] are read below.
    const std::vector<std::string>& files = gathered.files;
    if (!gathered.have_axis)
        return "missing --axis";
    if (!gathered.have_angle)
        return "missing --angle";
    if (files.empty())
        return "missing INPUT and OUTPUT";
    if (files.size() == 1)
        return "missing OUTPUT after '" + files[0] + "'";
    if (files.size() > 2)
        return "extra operand '" + files[2] + "'";
    // An empty INPUT has to stop here: name_the_files gives the standard input an empty path, so
    // the two could not be told apart afterwards.
    if (files[0].empty() || files[1].empty() || (gathered.picture && gathered.picture->empty()))
        return "empty file name";
    // Compares only the literal "-". Other names for one descriptor, such as /dev/stdout, pass
    // here; main resolves them and PictureFile::open then refuses the clash.
    if (gathered.picture == "-" && files[1] == "-")
        return "the picture and OUTPUT cannot both be the standard output";
    return "";
}

// Unix names: taken literally, a FIFO waited for as cat waits, a failed
// read an error like a failed write, and a regular output replaced whole.
void name_the_files(Gathered& gathered)
{
    CommandLine& line = gathered.line;
    // Needs whole_problem to have passed, since both operands are indexed without a check.
    const std::vector<std::string>& files = gathered.files;
    line.inputs.input_path = files[0] == "-" ? std::string() : files[0];
    line.inputs.names = platform::Names::literal;
    line.inputs.fifo = platform::Fifo::wait_for_peer;
    line.inputs.failed_read = geometry::FailedRead::is_an_error;
    const auto output = [](const std::string& name) {
        if (name == "-")
            return geometry::Output{geometry::Output::Kind::descriptor, {}, 1};
        return geometry::Output{geometry::Output::Kind::replace_whole, name, 1};
    };
    line.inputs.output = output(files[1]);
    if (gathered.picture)
        line.picture = output(*gathered.picture);
    const auto named = [](const std::string& name, const char* dash) { return name == "-" ? std::string(dash) : name; };
    line.names = {named(files[0], "standard input"), named(files[1], "standard output"),
                  gathered.picture ? named(*gathered.picture, "standard output") : ""};
}

}  // namespace

// Options and operands may come in any order. For "--axis z --angle=-90 in out" the loop takes "z"
// as the value of --axis, splits the angle at "=", and leaves "in" and "out" as the files.
CommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    Gathered gathered;
    bool options_done = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an operand, not an option. After "--" everything is, so "-- -a out" reads
        // a file named "-a".
        if (options_done || argument == "-" || !argument.starts_with('-')) {
            gathered.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_done = true;
            continue;
        }
        if (argument == "-h") {
            gathered.line.action = CommandLine::Action::help;
            return gathered.line;
        }
        if (!argument.starts_with("--"))
            return refuse("unrecognized option '" + argument + "'");

        // For "--angle=-90" the "=" is at 7, so the name is the 5 characters from 2 on, "angle".
        // The argument begins with "--", so "=" is never found before 2 and the subtraction cannot
        // wrap.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const std::optional<LongOption> option = find_long_option(name);
        if (!option)
            return refuse("unrecognized option '" + argument + "'");
        // Only the first "=" splits, so "--picture=a=b" names the file "a=b". Without "=" the next
        // argument is consumed whatever it is: "--axis --angle" fails with "--angle" as an invalid
        // axis.
        std::string value;
        if (option->takes_value) {
            if (equals != std::string::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            else
                return refuse("option '--" + name + "' requires an argument");
        } else if (equals != std::string::npos) {
            return refuse("option '--" + name + "' doesn't allow an argument");
        }
        if (std::string problem = take_option(option->option, value, gathered); !problem.empty())
            return refuse(std::move(problem));
        // Only help and version change the action inside the loop, so a problem before them wins
        // and one after them is never seen.
        if (gathered.line.action != CommandLine::Action::usage_error)
            return gathered.line;  // --help, --version
    }
    if (std::string problem = whole_problem(gathered); !problem.empty())
        return refuse(std::move(problem));
    // The action becomes convert only once every check has passed.
    name_the_files(gathered);
    gathered.line.action = CommandLine::Action::convert;
    return gathered.line;
}

}  // namespace cli
