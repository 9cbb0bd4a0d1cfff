// The bytes written and the error raised never depend on the block size:
// each input runs at the windows' 128 bytes and at one other size. At both,
// the atom-line reader's shortcuts read the lines after the first as its
// definition reads them.

#include "fuzz/geometry_input.h"
#include "tests/reference/atom_line_differences.h"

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
    for (std::size_t size_of_block : {geometry::block_size, std::size_t{1} + block % 61}) {
        const std::string difference = atom_line_differences::shortcuts_against_definition(
            inputs.input_path, inputs.layout, size_of_block, 4);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s\n", difference.c_str());
            std::abort();
        }
    }
    return 0;
}
