// The bytes written, the error raised and how the run ended never depend on
// the block size: each input runs at the windows' 128 bytes and at one
// other size, chosen by the second byte: 1 to 255 (every place a field can
// straddle a block's end, in blocks smaller and larger than 128), or for 0
// the command line's 64 KiB, which holds the whole input. At the other
// size (128 among them), the atom-line reader's shortcuts read the lines
// after the first as its definition reads them.

#include "fuzz/geometry_input.h"
#include "tests/reference/atom_line_differences.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    geometry::RunInputs inputs;
    std::uint8_t block = 0;
    if (!fuzzing::prepare(data, size, inputs, block))
        return 0;
    const std::string_view file = fuzzing::file_of(data, size);
    const std::size_t other_size = block == 0 ? std::size_t{64 * 1024} : block;
    const std::string reference = fuzzing::run(inputs, file, geometry::block_size);
    const std::string other = fuzzing::run(inputs, file, other_size);
    if (reference != other) {
        std::fprintf(stderr, "blocks of %zu and of 128 bytes differ:\n%s\n----\n%s\n", other_size, other.c_str(),
                     reference.c_str());
        std::abort();
    }
    const std::string difference =
        atom_line_differences::shortcuts_against_definition(inputs.input_path, inputs.layout, other_size, 4);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
