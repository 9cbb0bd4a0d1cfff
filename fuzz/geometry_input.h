#pragma once
// What the geometry fuzz targets make of their bytes: the first sets the
// run (bit 7 the bond-table layout, the rest the axis and one of six
// angles), the second a block size, the rest is the input file.

#include "geometry/run/conversion_run.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fuzzing {

// Files in a folder of their own, in memory where the system offers one,
// removed when the fuzzer exits.
inline std::string scratch(const char* name)
{
    // A plain array outlives the static strings that exit() destroys.
    static char folder[] = "/dev/shm/frameturn-fuzz-XXXXXX";
    static const bool made = [] {
        if (!mkdtemp(folder))
            mkdtemp(std::strcpy(folder, "/tmp/frameturn-fuzz-XXXXXX"));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)made;
    return std::string(folder) + "/" + name;
}

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the input file; false when there are too few bytes.
inline bool prepare(const std::uint8_t* data, std::size_t size, geometry::RunInputs& inputs, std::uint8_t& block)
{
    if (size < 2)
        return false;
    const std::uint8_t settings = data[0];
    block = data[1];
    inputs.input_path = scratch("in.geom");
    inputs.output.path = scratch("out.geom");
    std::ofstream out(inputs.input_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    static const char* const angles[] = {"0", "90", "-33.3", "360", "1e30", "180"};
    inputs.angle_text = angles[(settings >> 2) % 6];
    inputs.axis = static_cast<geometry::Axis>(settings % 3);
    inputs.layout = settings & 0x80 ? geometry::AtomLayout::bond_table : geometry::AtomLayout::plain;
    return true;
}

// The output and the error message of one run. A small completion limit
// keeps huge atom counts from slowing the search down; the rule is the same.
inline std::string run(const geometry::RunInputs& inputs, std::size_t block_size)
{
    std::string message;
    try {
        geometry::run(inputs, {geometry::Counting::on, block_size, 64});
    } catch (const platform::Error& error) {
        message = error.what();
    }
    return slurp(inputs.output.path) + "|" + message;
}

}  // namespace fuzzing
