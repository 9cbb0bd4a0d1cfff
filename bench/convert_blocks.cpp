// The conversion run as the windows run it, with a chosen block size, so the
// benchmark can time the 128-byte path on its own.
// usage: convert_blocks BLOCK_SIZE INPUT OUTPUT

#include "geometry/conversion_run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: convert_blocks BLOCK_SIZE INPUT OUTPUT\n", stderr);
        return 2;
    }
    geometry::RunInputs inputs;
    inputs.input_path = argv[2];
    inputs.output_path = argv[3];
    inputs.angle_text = "33.3";
    inputs.axis = geometry::Axis::z;
    inputs.layout = geometry::AtomLayout::bond_table;
    try {
        std::size_t block = std::strtoul(argv[1], nullptr, 10);
        std::printf("%d geometries.\n", geometry::convert(inputs, {geometry::Counting::on, block}));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
