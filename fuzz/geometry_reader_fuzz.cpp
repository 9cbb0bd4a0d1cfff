// Bytes in, conversion run out, once per input, at block sizes from 1 to
// 128 bytes: crashes, sanitizer reports, and any error but the one a
// geometry file can cause (the run's files always open and close).

#include "fuzz/geometry_input.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t block = 0;
    if (!fuzzing::prepare(data, size, inputs, block))
        return 0;
    try {
        geometry::convert(inputs, {geometry::Counting::on, 1 + block % 128u, 64});
    } catch (const platform::Error& error) {
        if (std::string_view(error.what()) != "Floating point overflow") {
            std::fprintf(stderr, "unexpected error: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
