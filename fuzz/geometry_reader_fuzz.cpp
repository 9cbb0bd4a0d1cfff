// Bytes in, conversion run out, once per input, in the windows' blocks of
// 128 bytes (block_size_fuzz tries the others). It looks for crashes,
// sanitizer reports, and any error but those a geometry file can cause (the
// run's files always open and close): a coordinate out of range, or an
// infinite one (read from a scale of 5120 or more) turned by a sine or
// cosine of 0.

#include "fuzz/geometry_input.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t unused_block = 0;
    if (!fuzzing::prepare(data, size, inputs, unused_block))
        return 0;
    try {
        geometry::run(inputs, {geometry::Counting::on, geometry::block_size, 64});
    } catch (const platform::Error& error) {
        std::string_view message = error.what();
        if (message != "Floating point overflow" && message != "Invalid floating point operation") {
            std::fprintf(stderr, "unexpected error: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
