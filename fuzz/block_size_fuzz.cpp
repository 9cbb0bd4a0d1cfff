// The bytes written and the error raised never depend on the block size:
// each input runs at the windows' 128 bytes and at one other size.

#include "fuzz/geometry_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t block = 0;
    if (!fuzzing::prepare(data, size, inputs, block))
        return 0;
    std::string reference = fuzzing::run(inputs, geometry::block_size);
    std::string other = fuzzing::run(inputs, 1 + block % 61);
    if (reference != other) {
        std::fprintf(stderr, "output depends on the block size\n");
        std::abort();
    }
    return 0;
}
