#include "geometry/run/conversion_run.h"

#include "geometry/angle.h"
#include "geometry/atom_line.h"
#include "geometry/io_status.h"
#include "geometry/text_file.h"
#include "geometry/picture_file.h"
#include "geometry/run/writing_thread.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/interruptions.h"

#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <system_error>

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

// An atom of the first geometry as the output holds it.
Point as_written(Point turned)
{
    return {geometry::as_written(turned.x), geometry::as_written(turned.y), geometry::as_written(turned.z)};
}

// The run's writes straight into the output, on the run's thread.
class DirectWriting {
public:
    DirectWriting(TextFile& output, Axis axis, AtomLayout layout) : output_(output), axis_(axis), layout_(layout) {}

    TextSink& title_sink() { return output_; }
    // The output failed inside the title, which may never end: the loop
    // ends as at the next status query.
    void after_failed_title()
    {
        output_.write_line_end();
        clear_status();
    }
    void line_end() { output_.write_line_end(); }
    void count(std::int32_t atoms)
    {
        output_.write_integer(atoms, 0);
        output_.write_line_end();
    }
    void turn_by(const Turn& turn) { turn_ = turn; }
    template <class Read>
    void atom(Read read)
    {
        AtomRecord atom;
        read(atom);
        turn_atom(axis_, turn_, atom);
        write_atom(output_, layout_, atom);
    }
    bool status_query(bool, std::int32_t) { return geometry::status_query() != 0; }

private:
    TextFile& output_;
    Axis axis_;
    AtomLayout layout_;
    Turn turn_{};
};

// The same, handed to a writing thread, which tells at each status query
// whether its writes have ended the run.
class ThreadedWriting {
public:
    explicit ThreadedWriting(WritingThread& thread) : thread_(thread) {}

    TextSink& title_sink() { return thread_; }
    void after_failed_title() {}  // the thread has ended the run before
    void line_end() { thread_.write_line_end(); }
    void count(std::int32_t atoms) { thread_.write_count(atoms); }
    void turn_by(const Turn& turn) { thread_.turn_by(turn); }
    template <class Read>
    void atom(Read read)
    {
        thread_.write_atom(read);
    }
    bool status_query(bool at_count, std::int32_t count)
    {
        thread_.status_query(at_count, count);
        return geometry::status_query() != 0 || thread_.ended();
    }

private:
    WritingThread& thread_;
};

// Where the loop over the geometries ended, and what it took from the
// first one for the picture.
struct LoopEnd {
    std::int32_t count = 0;
    bool at_count = false;
    bool first_done = false;
    FirstGeometry first;
    TextFile::LineTap title;
};

template <class Writing>
void convert_geometries(TextFile& input, Writing& out, const RunInputs& inputs, const RunOptions& options,
                        const Picture* drawing, LoopEnd& state)
{
    bool angle_converted = false;  // and `turn` worked out
    Turn turn{};
    for (;;) {
        if (!input.copy_line_to(out.title_sink(), drawing && !state.first_done ? &state.title : nullptr)) {
            out.after_failed_title();
            break;
        }
        input.skip_line();
        out.line_end();

        std::int32_t atoms = input.read_integer();
        input.skip_line();
        out.count(atoms);

        if (out.status_query(true, state.count)) {
            state.at_count = true;
            break;
        }

        // The text is converted at the first geometry, whose error it is;
        // it stays the same for the run, and so do its value and the turn.
        if (!angle_converted) {
            turn = turn_for(angle_to_radians(inputs.angle_text, inputs.decimal_symbol));
            out.turn_by(turn);
            angle_converted = true;
        }
        if (options.counting == Counting::on)
            state.count = next_geometry_count(state.count);

        const bool sampling = drawing && !state.first_done;
        for (std::int32_t i = 0; i < atoms; ++i) {
            // A short last geometry is completed with zero atoms, but a huge
            // count must not fill the disk once the input has ended.
            if (i >= options.completion_limit && input.at_end())
                break;
            out.atom([&](AtomRecord& atom) {
                read_atom(input, inputs.layout, atom);
                if (sampling) {
                    const Point turned = rotate(inputs.axis, turn, {atom.x, atom.y, atom.z});
                    if (state.first.atoms.size() < drawing->atoms)
                        state.first.atoms.push_back({atom.leading, {atom.x, atom.y, atom.z}, as_written(turned)});
                    else
                        ++state.first.atoms_left_out;
                }
            });
        }
        state.first_done = true;

        if (out.status_query(false, state.count))
            break;
        if (input.at_end())
            break;
    }
}

// The loop with its writes on a thread of their own: it ends where the
// reading or the writing ended it first.
void convert_on_two_threads(TextFile& input, TextFile& output, const RunInputs& inputs, const RunOptions& options,
                            const Picture* drawing, LoopEnd& state)
{
    // A second thread is a help, never a condition.
    std::optional<WritingThread> thread;
    try {
        thread.emplace(output, inputs.axis, inputs.layout, options.parallel_chunk);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (!thread) {
        DirectWriting out(output, inputs.axis, inputs.layout);
        convert_geometries(input, out, inputs, options, drawing, state);
        return;
    }
    ThreadedWriting out(*thread);
    std::exception_ptr error;
    try {
        convert_geometries(input, out, inputs, options, drawing, state);
    } catch (...) {
        error = std::current_exception();
    }
    const WritingThread::Outcome written = thread->finish();
    // Where one thread would have ended by the signal of that write.
    platform::act_on_interruption(written.interruption);
    switch (written.end) {
    case WritingThread::Outcome::End::all_written:
        if (error)
            std::rethrow_exception(error);
        return;
    case WritingThread::Outcome::End::error: std::rethrow_exception(written.error);
    case WritingThread::Outcome::End::at_query:
    case WritingThread::Outcome::End::in_title:
        // The reading went on past that point: what it found there never
        // happened, and the status query there cleared the status.
        state.at_count = written.at_count;
        state.count = written.count;
        clear_status();
        return;
    }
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
        picture.open(*inputs.picture, inputs.output, output);

    LoopEnd state;
    state.title.limit = drawing ? drawing->title_bytes : 0;
    if (options.parallel_chunk == 0) {
        DirectWriting out(output, inputs.axis, inputs.layout);
        convert_geometries(input, out, inputs, options, drawing, state);
    } else {
        convert_on_two_threads(input, output, inputs, options, drawing, state);
    }
    const RunResult result = ending(input, output, state.at_count, state.count);
    // Thrown before the output is closed, so that a replacement is dropped.
    if (result.end == RunEnd::read_failed && inputs.failed_read == FailedRead::is_an_error)
        throw platform::IoError(result.code);
    input.close();
    // Drawn when the conversion went through, whole or up to a malformed
    // field after the first geometry.
    const bool drawn = drawing && state.first_done && result.end != RunEnd::write_failed;
    if (drawn) {
        state.first.title = std::move(state.title.text);
        state.first.title_cut = state.title.cut;
        picture.write(drawing->draw(state.first));
    }
    output.close(drawn ? &picture.replacement() : nullptr);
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
