#pragma once
// The work behind "Save file": copy a geometry file, turning every atom.

#include "geometry/atom_layout.h"
#include "geometry/block_file.h"
#include "geometry/coordinates.h"
#include "geometry/input_file.h"
#include "geometry/io_status.h"
#include "geometry/output_file.h"
#include "geometry/progress.h"
#include "geometry/run/first_geometry_observer.h"
#include "geometry/run/output.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace geometry {

// What a failed read of the input does. The windows end the run quietly,
// as at a malformed field; on the command line it is an error, as a failed
// write is, and a replaced output keeps its old contents.
enum class FailedRead { ends_the_run, is_an_error };

struct RunInputs {
    std::string input_path;  // "" reads the standard input
    platform::Names names = platform::Names::dos;   // of the input and an empty_first output
    platform::Fifo fifo = platform::Fifo::at_once;  // whether a FIFO's open waits for its peer
    Output output;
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

// Which of a run's files an error concerns: none (the angle), the input or
// the output.
enum class RunFile { none, input, output };

struct RunOptions {
    Counting counting = Counting::on;
    std::size_t block_size = geometry::block_size;  // bytes per read and write of either file
    std::int32_t completion_limit = geometry::completion_limit;
    Progress* progress = nullptr;  // asked after every block of the input
    FirstGeometryObserver* first_geometry = nullptr;  // who sees the first geometry go by
    // Writes handed at a time to a thread of their own, which writes the
    // output while the run's thread reads; 0: one thread does both.
    std::size_t parallel_chunk = 0;
    // Kept at the file that the step under way concerns, for a caller that
    // names the file of an error; nullptr: nobody asks.
    RunFile* concerned = nullptr;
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
    // The angle was 2^63 radians or more: every atom turned onto the axis.
    bool onto_the_axis = false;
    // In the plain layout, the first input line whose rest, thrown away,
    // holds a field, as a bond table's does; 0: none.
    std::int64_t line_with_more_fields = 0;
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

// The same run in its three steps, for a caller that writes a file of its
// own beside the output and puts it in place together with it. Each step
// throws as run() does (but for a cancelled run, whose Cancelled it lets
// through); the files are released however it ends.
class ConversionRun {
public:
    // Opens the input, then the output.
    ConversionRun(const RunInputs& inputs, const RunOptions& options);
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // Whether `file` reaches the file the output writes (platform::same_file).
    bool writes_same_file_as(const platform::File& file) const { return output_.writes_same_file_as(file); }

    // Converts every geometry.
    RunResult convert();

    // Closes both files; a replaced output takes its name.
    void close();
    // close(), but a replaced output's new file, whole, is left for the
    // caller to put in place (platform::Replacement::finish_together) or
    // cancel; the run cancels it when released.
    platform::Replacement& close_unfinished();

private:
    void close_input();

    RunInputs inputs_;
    RunOptions options_;
    // The status of the run's thread, which both files set and the run
    // polls; it outlives them.
    IoStatus status_;
    InputFile input_;
    OutputFile output_;
};

// count + 1, or platform::Error("Integer overflow") past 2147483647.
std::int32_t next_geometry_count(std::int32_t count);

}  // namespace geometry
