#pragma once
// The work behind "Save file": copy a geometry file, turning every atom.

#include "geometry/atom_layout.h"
#include "geometry/rotation.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace geometry {

struct RunInputs {
    std::string input_path;   // "" reads the standard input
    std::string output_path;
    bool output_to_standard_output = false;  // instead of output_path
    std::string angle_text;   // degrees, with the regional decimal symbol
    Axis axis = Axis::x;
    AtomLayout layout = AtomLayout::plain;
    char decimal_symbol = '.';
};

// frameturn counts geometries and fails with "Integer overflow" past
// 2147483647; frameturnb does neither.
enum class Counting { on, off };

// Atom lines missing at the end of the input are written as zero atoms, but
// past this many atoms of one geometry the run stops at the end of the input.
inline constexpr std::int32_t completion_limit = 100000;

struct RunOptions {
    Counting counting = Counting::on;
    std::size_t block_size = 128;  // bytes per read and write of either file
    std::int32_t completion_limit = geometry::completion_limit;
};

// Returns the number of geometries written (0 when not counting). Throws
// platform::IoError or platform::Error; the files are released either way,
// and what the output's buffer held is written out.
std::int32_t convert(const RunInputs& inputs, const RunOptions& options = {});

// count + 1, or platform::Error("Integer overflow") past 2147483647.
std::int32_t next_geometry_count(std::int32_t count);

}  // namespace geometry
