#include "geometry/run/conversion_run.h"

#include "geometry/angle.h"
#include "geometry/atom_line.h"
#include "geometry/run/writer.h"
#include "geometry/run/writing_thread.h"
#include "platform/errors.h"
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

void concern(const RunOptions& options, RunFile file)
{
    if (options.concerned)
        *options.concerned = file;
}

// Where the loop over the geometries stopped.
struct LoopState {
    std::int32_t count = 0;
    bool at_count = false;  // at the status query after an atom count
    bool onto_the_axis = false;
};

// Every failure ends the loop at the next status query, so the first one
// recorded since the run began is the one that ended it.
RunResult result_of(const InputFile& input, const OutputFile& output, const LoopState& loop)
{
    using Item = BlockFile::Failure::Item;
    RunResult result{loop.count, RunEnd::end_of_input, 0, 0, loop.onto_the_axis, input.first_skipped_field_line()};
    if (const BlockFile::Failure& written = output.first_failure(); written.code != 0) {
        result.end = RunEnd::write_failed;
        result.code = written.code;
        return result;
    }
    const BlockFile::Failure& read = input.first_failure();
    result.code = read.code;
    result.line = read.line;
    switch (read.item) {
    case Item::none: break;
    case Item::integer: result.end = loop.at_count ? RunEnd::malformed_count : RunEnd::malformed_atom_integer; break;
    case Item::real: result.end = RunEnd::malformed_atom_real; break;
    case Item::block: result.end = RunEnd::read_failed; break;
    }
    return result;
}

// The run's writes on its own thread: straight into the writer.
class DirectWriting {
public:
    explicit DirectWriting(Writer& writer) : writer_(writer) {}

    TextSink& title_sink() { return writer_; }
    void after_failed_title() { writer_.end_failed_title(); }
    void line_end() { writer_.line_end(); }
    void count(std::int32_t atoms) { writer_.count(atoms); }
    void turn_by(const Turn& turn) { writer_.turn_by(turn); }
    template <class Read>
    void atom(Read read)
    {
        AtomRecord atom;
        read(atom);
        writer_.atom(atom);
    }
    bool failed_at(Query query, std::int32_t) { return writer_.failed_at(query); }

private:
    Writer& writer_;
};

// The same, handed to a writing thread, which tells at each status query
// whether its writes have ended the run; `status` is the reading thread's.
class ThreadedWriting {
public:
    ThreadedWriting(WritingThread& thread, IoStatus& status) : thread_(thread), status_(status) {}

    TextSink& title_sink() { return thread_; }
    void after_failed_title() {}  // the thread has ended the run before
    void line_end() { thread_.line_end(); }
    void count(std::int32_t atoms) { thread_.count(atoms); }
    void turn_by(const Turn& turn) { thread_.turn_by(turn); }
    template <class Read>
    void atom(Read read)
    {
        thread_.atom(read);
    }
    bool failed_at(Query query, std::int32_t count)
    {
        thread_.query(query, count);
        return status_.query() != 0 || thread_.ended();
    }

private:
    WritingThread& thread_;
    IoStatus& status_;
};

template <class Writing>
void convert_geometries(InputFile& input, Writing& out, const RunInputs& inputs, const RunOptions& options,
                        LoopState& loop)
{
    bool turn_known = false;
    for (;;) {
        if (!input.copy_line_to(out.title_sink())) {
            out.after_failed_title();
            break;
        }
        input.skip_line();
        out.line_end();

        std::int32_t atoms = input.read_integer();
        input.skip_line();
        out.count(atoms);

        if (out.failed_at(Query::after_count, loop.count)) {
            loop.at_count = true;
            break;
        }

        // The text is converted at the first geometry, whose error it is;
        // it stays the same for the run, and so do its value and the turn.
        if (!turn_known) {
            concern(options, RunFile::none);
            const double radians = angle_to_radians(inputs.angle_text, inputs.decimal_symbol);
            concern(options, RunFile::input);
            out.turn_by(turn_for(radians));
            loop.onto_the_axis = turns_onto_the_axis(radians);
            turn_known = true;
        }
        if (options.counting == Counting::on)
            loop.count = next_geometry_count(loop.count);

        for (std::int32_t i = 0; i < atoms; ++i) {
            // A short last geometry is completed with zero atoms, but a huge
            // count must not fill the disk once the input has ended.
            if (i >= options.completion_limit && input.at_end())
                break;
            out.atom([&](AtomRecord& atom) { read_atom(input, inputs.layout, atom); });
        }

        if (out.failed_at(Query::after_atoms, loop.count))
            break;
        if (input.at_end())
            break;
    }
}

// A second thread is a help, never a condition: none when it cannot be had.
void start_writing_thread(std::optional<WritingThread>& thread, Writer& writer, std::size_t ops_per_chunk)
{
    try {
        thread.emplace(writer, ops_per_chunk);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

// The loop with its writes on a thread of their own: it ends where the
// reading or the writing ended it first.
void convert_on_two_threads(InputFile& input, WritingThread& thread, IoStatus& status, const RunInputs& inputs,
                            const RunOptions& options, LoopState& loop)
{
    ThreadedWriting out(thread, status);
    std::exception_ptr error;
    try {
        convert_geometries(input, out, inputs, options, loop);
    } catch (...) {
        error = std::current_exception();
    }
    const WritingThread::Outcome written = thread.finish();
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
        loop.at_count = written.end == WritingThread::Outcome::End::at_query && written.query == Query::after_count;
        loop.count = written.count;
        loop.onto_the_axis = loop.onto_the_axis && written.turned;
        status.clear();
        return;
    }
}

}  // namespace

ConversionRun::ConversionRun(const RunInputs& inputs, const RunOptions& options)
    : inputs_(inputs), options_(options), input_(status_, options.block_size), output_(status_, options.block_size)
{
    input_.watch(options_.progress);
    concern(options_, RunFile::input);
    input_.open(inputs_.input_path, inputs_.names, inputs_.fifo);
    concern(options_, RunFile::output);
    open_output(output_, inputs_.output, inputs_.names);
}

RunResult ConversionRun::convert()
{
    // Whatever goes wrong in the loop but the angle is the input's: a
    // failed read, a number past the range, the count past 2147483647. A
    // failed write does not throw.
    concern(options_, RunFile::input);
    LoopState loop;
    Writer writer(output_, inputs_.axis, inputs_.layout, options_.first_geometry);
    std::optional<WritingThread> thread;
    if (options_.parallel_chunk != 0)
        start_writing_thread(thread, writer, options_.parallel_chunk);
    if (thread) {
        convert_on_two_threads(input_, *thread, status_, inputs_, options_, loop);
    } else {
        DirectWriting out(writer);
        convert_geometries(input_, out, inputs_, options_, loop);
    }
    const RunResult result = result_of(input_, output_, loop);
    // Raised before the output is closed, so that a replacement is dropped.
    if (result.end == RunEnd::read_failed && inputs_.failed_read == FailedRead::is_an_error)
        throw platform::IoError(result.code);
    return result;
}

void ConversionRun::close()
{
    close_input();
    output_.close();
}

platform::Replacement& ConversionRun::close_unfinished()
{
    close_input();
    return output_.close_unfinished();
}

void ConversionRun::close_input()
{
    concern(options_, RunFile::input);
    input_.close();
    concern(options_, RunFile::output);
}

RunResult run(const RunInputs& inputs, const RunOptions& options)
{
    try {
        ConversionRun run(inputs, options);
        const RunResult result = run.convert();
        run.close();
        return result;
    } catch (const Cancelled&) {
        // Both files are released by now. The windows emptied the output as
        // the run began: what is left of it is of no use to anyone.
        if (inputs.output.kind == Output::Kind::empty_first)
            platform::remove_regular_file(inputs.output.path, inputs.names);
        return {.end = RunEnd::cancelled};
    }
}

}  // namespace geometry
