#include "geometry/conversion_run.h"

#include "geometry/angle.h"
#include "geometry/atom_line.h"
#include "geometry/io_status.h"
#include "geometry/text_file.h"
#include "platform/errors.h"

#include <limits>

namespace geometry {

std::int32_t next_geometry_count(std::int32_t count)
{
    if (count == std::numeric_limits<std::int32_t>::max())
        throw platform::Error("Integer overflow");
    return count + 1;
}

std::int32_t convert(const RunInputs& inputs, const RunOptions& options)
{
    // A failure left over from an earlier run must not fail this one.
    status_query();

    TextFile input(options.block_size);
    TextFile output(options.block_size);
    input.open_for_reading(inputs.input_path);
    if (inputs.output_to_standard_output)
        output.create_standard_output();
    else
        output.create(inputs.output_path);

    std::int32_t count = 0;
    for (;;) {
        std::string title = input.read_line();
        input.skip_line();
        output.write_text(title);
        output.write_line_end();

        std::int32_t atoms = input.read_integer();
        input.skip_line();
        output.write_integer(atoms, 0);
        output.write_line_end();

        if (status_query() != 0)
            break;

        Turn turn = turn_for(angle_to_radians(inputs.angle_text, inputs.decimal_symbol));
        if (options.counting == Counting::on)
            count = next_geometry_count(count);

        for (std::int32_t i = 0; i < atoms; ++i) {
            // A short last geometry is completed with zero atoms, but a huge
            // count must not fill the disk once the input has ended.
            if (i >= options.completion_limit && input.at_end())
                break;
            AtomRecord atom = read_atom(input, inputs.layout);
            Point turned = rotate(inputs.axis, turn, {atom.x, atom.y, atom.z});
            atom.x = turned.x;
            atom.y = turned.y;
            atom.z = turned.z;
            write_atom(output, inputs.layout, atom);
        }

        if (status_query() != 0)
            break;
        if (input.at_end())
            break;
    }

    input.close();
    output.close();
    return count;
}

}  // namespace geometry
