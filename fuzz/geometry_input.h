#pragma once
// What the geometry fuzz targets make of their bytes: the first sets the
// run (bit 7 the bond-table layout, the rest the axis and one of six
// angles), the second a block size, the rest is the input file. The files
// are in memory (memory_files.h).

#include "fuzz/memory_files.h"
#include "geometry/run/conversion_run.h"
#include "platform/errors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// Sets the run up for the input file in `data` after the two bytes of
// settings; false when there are too few bytes.
inline bool prepare(const std::uint8_t* data, std::size_t size, geometry::RunInputs& inputs, std::uint8_t& block)
{
    if (size < 2)
        return false;
    use_memory_files();
    const std::uint8_t settings = data[0];
    block = data[1];
    inputs.input_path = input_path();
    inputs.names = platform::Names::literal;
    inputs.output = {geometry::Output::Kind::descriptor, "", output_descriptor()};
    static const char* const angles[] = {"0", "90", "-33.3", "360", "1e30", "180"};
    inputs.angle_text = angles[(settings >> 2) % 6];
    inputs.axis = static_cast<geometry::Axis>(settings % 3);
    inputs.layout = settings & 0x80 ? geometry::AtomLayout::bond_table : geometry::AtomLayout::plain;
    return true;
}

inline std::string_view file_of(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data + 2), size - 2};
}

// A small completion limit keeps huge atom counts from slowing the search
// down; the rule is the same.
inline constexpr std::int32_t fuzzed_completion_limit = 64;

// What one run leaves: the output, the error's message and how it ended.
inline std::string outcome(const std::string& output, const geometry::RunResult* result, const std::string& message)
{
    std::string text = output + "|" + message;
    if (result)
        text += "|" + std::to_string(result->geometries) + " " + std::to_string(static_cast<int>(result->end))
                + " " + std::to_string(result->code) + " " + std::to_string(result->line)
                + (result->onto_the_axis ? " onto the axis" : "");
    return text;
}

// One run of `file` in blocks of `block_size`, `parallel_chunk` writes at a
// time on a writing thread (0: none): what it left.
inline std::string run(const geometry::RunInputs& inputs, std::string_view file, std::size_t block_size,
                       std::size_t parallel_chunk = 0, const Failures& failures = {})
{
    reset(file, failures);
    geometry::RunOptions options{geometry::Counting::on, block_size, fuzzed_completion_limit};
    options.parallel_chunk = parallel_chunk;
    try {
        const geometry::RunResult result = geometry::run(inputs, options);
        return outcome(output_bytes(), &result, "");
    } catch (const platform::Error& error) {
        return outcome(output_bytes(), nullptr, error.what());
    }
}

}  // namespace fuzzing
