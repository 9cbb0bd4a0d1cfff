// The conversion run as the windows run it, with a chosen block size, so the
// benchmark can time the 128-byte path on its own; "watched" adds the
// windows' progress observer.
// usage: convert_blocks BLOCK_SIZE INPUT OUTPUT [watched]

#include "geometry/run/conversion_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "watched") == 0)) {
        std::fputs("usage: convert_blocks BLOCK_SIZE INPUT OUTPUT [watched]\n", stderr);
        return 2;
    }
    geometry::RunInputs inputs;
    inputs.input_path = argv[2];
    inputs.output.path = argv[3];
    inputs.angle_text = "33.3";
    inputs.axis = geometry::Axis::z;
    inputs.layout = geometry::AtomLayout::bond_table;
    geometry::WatchedProgress watch;  // as the windows watch a run
    try {
        geometry::RunOptions options{.counting = geometry::Counting::on,
                                     .block_size = std::strtoul(argv[1], nullptr, 10)};
        if (argc == 5)
            options.progress = &watch;
        std::printf("%d geometries.\n", geometry::run(inputs, options).geometries);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
