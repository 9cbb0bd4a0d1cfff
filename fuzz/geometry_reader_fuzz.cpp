// Bytes in, conversion run out. Besides crashes and sanitizer reports, it
// checks that the bytes written do not depend on the block size.

#include "geometry/conversion_run.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* name)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/frameturn-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder + "/" + name;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The output and the error message of one run.
std::string run(const geometry::RunInputs& inputs, std::size_t block_size)
{
    std::string message;
    try {
        // A small completion limit keeps huge atom counts from slowing the
        // search down; the rule itself is the same.
        geometry::convert(inputs, {geometry::Counting::on, block_size, 64});
    } catch (const platform::Error& error) {
        message = error.what();
    }
    return slurp(inputs.output_path) + "|" + message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::uint8_t settings = data[0];
    std::uint8_t block = data[1];
    const std::string input = scratch("in.geom");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    }
    static const char* const angles[] = {"0", "90", "-33.3", "360", "1e30", "180"};
    geometry::RunInputs inputs;
    inputs.input_path = input;
    inputs.output_path = scratch("out.geom");
    inputs.angle_text = angles[(settings >> 2) % 6];
    inputs.axis = static_cast<geometry::Axis>(settings % 3);
    inputs.layout = settings & 0x80 ? geometry::AtomLayout::bond_table : geometry::AtomLayout::plain;

    std::string reference = run(inputs, 128);
    std::string other = run(inputs, 1 + block % 61);
    if (reference != other) {
        std::fprintf(stderr, "output depends on the block size\n");
        std::abort();
    }
    return 0;
}
