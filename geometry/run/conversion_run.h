#pragma once
// The work behind "Save file": copy a geometry file, turning every atom.

#include "geometry/atom_layout.h"
#include "geometry/first_geometry.h"
#include "geometry/progress.h"
#include "geometry/rotation.h"
#include "geometry/text_file.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace geometry {

// Where the run writes.
struct Output {
    enum class Kind {
        empty_first,    // the windows': created, or emptied, as the run starts
        replace_whole,  // a regular file is replaced by a whole new one at the end;
                        // anything else (a FIFO, a device) is written directly
        descriptor,     // an open descriptor of ours, written where it stands
    };
    Kind kind = Kind::empty_first;
    std::string path;    // empty_first, replace_whole
    int descriptor = 1;  // descriptor: 1 is the standard output
};

// What a failed read of the input does. The windows end the run quietly,
// as at a malformed field; on the command line it is an error, as a failed
// write is, and a replaced output keeps its old contents.
enum class FailedRead { ends_the_run, is_an_error };

struct RunInputs {
    std::string input_path;  // "" reads the standard input
    platform::Names names = platform::Names::dos;   // of the input and an empty_first output
    platform::Fifo fifo = platform::Fifo::at_once;  // whether a FIFO's open waits for its peer
    Output output;
    std::optional<Output> picture = std::nullopt;  // drawn by RunOptions::picture
    FailedRead failed_read = FailedRead::ends_the_run;
    std::string angle_text;  // degrees, with the regional decimal symbol
    Axis axis = Axis::x;
    AtomLayout layout = AtomLayout::plain;
    char decimal_symbol = '.';
};

// frameturn counts geometries and fails with "Integer overflow" past
// 2147483647; frameturnb does neither.
enum class Counting { on, off };

// Atom lines missing at the end of the input are written as zero atoms, but
// past this many atoms of one geometry the run stops at the end of the input.
// It bounds what a damaged count writes: 2147483647 zero atoms would be 176 GB
// of 82-byte bond-table lines, 100,000 are 8.2 MB. Whatever the limit, a
// geometry cut short loses nothing the input held.
inline constexpr std::int32_t completion_limit = 100000;

struct RunOptions {
    Counting counting = Counting::on;
    std::size_t block_size = geometry::block_size;  // bytes per read and write of either file
    std::int32_t completion_limit = geometry::completion_limit;
    Progress* progress = nullptr;  // asked after every block of the input
    const Picture* picture = nullptr;  // what to write into RunInputs::picture
    // Writes handed at a time to a thread of their own, which writes the
    // output while the run's thread reads; 0: one thread does both.
    std::size_t parallel_chunk = 0;
};

// Why a run that raised no error ended: at the end of the data, or early,
// where the I/O status stopped the loop.
enum class RunEnd {
    end_of_input,
    malformed_count,        // an atom-count line held no 32-bit integer
    malformed_atom_integer,  // an integer field of an atom line
    malformed_atom_real,     // a real field of an atom line
    read_failed,
    write_failed,  // takes precedence over any failure of the input
    cancelled,     // the Progress said no
};

struct RunResult {
    std::int32_t geometries = 0;  // 0 when not counting
    RunEnd end = RunEnd::end_of_input;
    std::int32_t code = 0;  // of the first failure that ended the run
    std::int64_t line = 0;  // the input line of a malformed field or failed read
};

// Throws platform::IoError or platform::Error; the files are released
// either way, and what the output's buffer held is written out (except to
// a replacement, which then leaves the old file as it was).
//
// A cancelled run releases both files and leaves no output of its own: a
// regular file it emptied first is removed, a replacement keeps the old
// file; a FIFO, a device or a descriptor keeps what reached it. It reports
// no count.
RunResult run(const RunInputs& inputs, const RunOptions& options = {});

// count + 1, or platform::Error("Integer overflow") past 2147483647.
std::int32_t next_geometry_count(std::int32_t count);

}  // namespace geometry
