#include "geometry/conversion_run.h"

#include "geometry/angle.h"
#include "geometry/atom_line.h"
#include "geometry/io_status.h"
#include "geometry/text_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <bit>
#include <limits>
#include <optional>

namespace geometry {

std::int32_t next_geometry_count(std::int32_t count)
{
    if (count == std::numeric_limits<std::int32_t>::max())
        throw platform::Error("Integer overflow");
    return count + 1;
}

namespace {

// Every failure ends the loop at the next status query, so the first one
// recorded since the run began is the one that ended it.
RunResult ending(const TextFile& input, const TextFile& output, bool at_count, std::int32_t count)
{
    using Item = TextFile::Failure::Item;
    RunResult result{count, RunEnd::end_of_input, 0, 0};
    if (const TextFile::Failure& written = output.first_failure(); written.code != 0) {
        result.end = RunEnd::write_failed;
        result.code = written.code;
        return result;
    }
    const TextFile::Failure& read = input.first_failure();
    result.code = read.code;
    result.line = read.line;
    switch (read.item) {
    case Item::none: break;
    case Item::integer: result.end = at_count ? RunEnd::malformed_count : RunEnd::malformed_atom_integer; break;
    case Item::real: result.end = RunEnd::malformed_atom_real; break;
    case Item::block: result.end = RunEnd::read_failed; break;
    }
    return result;
}

void open_output(TextFile& output, const RunInputs& inputs)
{
    switch (inputs.output.kind) {
    case Output::Kind::empty_first: output.create(inputs.output.path, inputs.names); return;
    case Output::Kind::replace_whole: output.create_replacing(inputs.output.path); return;
    case Output::Kind::descriptor: output.open_descriptor(inputs.output.descriptor); return;
    }
}

// The picture's file, opened with the output and put in place with it: its
// new contents are written and closed before the output takes its name,
// and a failure of either keeps both old files.
class PictureFile {
public:
    // Refuses (32) a picture that names the output: the input is refused
    // as for any file written.
    void open(const Output& picture, const Output& output)
    {
        int code = 0;
        switch (picture.kind) {
        case Output::Kind::descriptor:
            if (output.kind == Output::Kind::descriptor && output.descriptor == picture.descriptor)
                throw platform::IoError(platform::code::sharing_violation);
            code = platform::open_descriptor(picture.descriptor, file_);
            break;
        case Output::Kind::empty_first:
        case Output::Kind::replace_whole:
            if (output.kind != Output::Kind::descriptor && platform::Replacement::one_file(picture.path, output.path))
                throw platform::IoError(platform::code::sharing_violation);
            code = replacement_.begin(picture.path, file_);
            break;
        }
        if (code != 0)
            throw platform::IoError(code);
        open_ = true;
    }

    bool is_open() const { return open_; }

    // Writes and closes the new contents, and gives them the name.
    void write(const std::string& bytes)
    {
        std::size_t done = 0;
        int code = file_.write(bytes.data(), bytes.size(), done);
        if (code == 0 && done != bytes.size())
            code = platform::code::disk_full;  // the device took no more
        if (int closed = file_.close(); code == 0)
            code = closed;
        if (code == 0)
            code = replacement_.swap();
        if (code != 0)
            throw platform::IoError(code);
    }

    void keep_new() { replacement_.keep_new(); }
    void keep_old() { replacement_.keep_old(); }

private:
    platform::Replacement replacement_;
    platform::File file_;
    bool open_ = false;
};

// An atom of the first geometry as the output holds it.
Point as_written(Point turned)
{
    return {geometry::as_written(turned.x), geometry::as_written(turned.y), geometry::as_written(turned.z)};
}

RunResult run_files(const RunInputs& inputs, const RunOptions& options)
{
    TextFile input(options.block_size);
    TextFile output(options.block_size);
    input.watch(options.progress);
    input.open_for_reading(inputs.input_path, inputs.names, inputs.fifo);
    open_output(output, inputs);
    PictureFile picture;
    const Picture* drawing = inputs.picture && options.picture ? options.picture : nullptr;
    if (drawing)
        picture.open(*inputs.picture, inputs.output);

    // Taken from the first geometry, for the picture.
    FirstGeometry first;
    TextFile::LineTap title;
    title.limit = drawing ? drawing->title_bytes : 0;
    bool first_done = false;

    std::int32_t count = 0;
    bool at_count = false;
    Turn turn{};
    std::optional<double> turned_by;  // the angle `turn` is for
    for (;;) {
        if (!input.copy_line_to(output, drawing && !first_done ? &title : nullptr)) {
            // The output failed inside the title, which may never end: the
            // loop ends as at the next status query.
            output.write_line_end();
            clear_status();
            break;
        }
        input.skip_line();
        output.write_line_end();

        std::int32_t atoms = input.read_integer();
        input.skip_line();
        output.write_integer(atoms, 0);
        output.write_line_end();

        if (status_query() != 0) {
            at_count = true;
            break;
        }

        // The text is converted for every geometry, whose error it is; the
        // sine and cosine are worked out once per distinct angle, compared
        // by bits so that -0 is not taken for +0.
        const double radians = angle_to_radians(inputs.angle_text, inputs.decimal_symbol);
        if (!turned_by || std::bit_cast<std::uint64_t>(*turned_by) != std::bit_cast<std::uint64_t>(radians)) {
            turn = turn_for(radians);
            turned_by = radians;
        }
        if (options.counting == Counting::on)
            count = next_geometry_count(count);

        for (std::int32_t i = 0; i < atoms; ++i) {
            // A short last geometry is completed with zero atoms, but a huge
            // count must not fill the disk once the input has ended.
            if (i >= options.completion_limit && input.at_end())
                break;
            AtomRecord atom = read_atom(input, inputs.layout);
            Point turned = rotate(inputs.axis, turn, {atom.x, atom.y, atom.z});
            if (drawing && !first_done) {
                if (first.atoms.size() < drawing->atoms)
                    first.atoms.push_back({atom.leading, {atom.x, atom.y, atom.z}, as_written(turned)});
                else
                    ++first.atoms_left_out;
            }
            atom.x = turned.x;
            atom.y = turned.y;
            atom.z = turned.z;
            write_atom(output, inputs.layout, atom);
        }
        first_done = true;

        if (status_query() != 0)
            break;
        if (input.at_end())
            break;
    }

    const RunResult result = ending(input, output, at_count, count);
    // Thrown before the output is closed, so that a replacement is dropped.
    if (result.end == RunEnd::read_failed && inputs.failed_read == FailedRead::is_an_error)
        throw platform::IoError(result.code);
    input.close();
    // Drawn when the conversion went through, whole or up to a malformed
    // field after the first geometry.
    if (drawing && first_done && result.end != RunEnd::write_failed) {
        first.title = std::move(title.text);
        first.title_cut = title.cut;
        picture.write(drawing->draw(first));
    }
    try {
        output.close();
    } catch (...) {
        picture.keep_old();
        throw;
    }
    picture.keep_new();
    return result;
}

}  // namespace

RunResult run(const RunInputs& inputs, const RunOptions& options)
{
    // A failure left over from an earlier run must not fail this one.
    clear_status();
    try {
        return run_files(inputs, options);
    } catch (const Cancelled&) {
        // Both files are released by now. The windows emptied the output as
        // the run began: what is left of it is of no use to anyone.
        clear_status();
        if (inputs.output.kind == Output::Kind::empty_first)
            platform::remove_regular_file(inputs.output.path, inputs.names);
        return {0, RunEnd::cancelled, 0, 0};
    }
}

}  // namespace geometry
