#pragma once
// The writing half of a run on a thread of its own: the reading thread
// hands over what the run writes, in the run's order, and this thread
// replays it into a Writer, the one the run on one thread writes through.
// Any failure ends the run exactly where one thread would end it:
//
// - A failed write ends the run at the next status query, as one thread
//   sees it there. The I/O status is one per thread, so the output reports
//   to this thread's own while it runs, which this thread asks at each
//   status query the reading thread hands over: the
//   reading thread, which has gone on meanwhile, ends where this one says.
// - A failed write inside a title ends the run after that title's line end,
//   which this thread writes at once: the title may never end.
// - An error in the turn of an atom ends the run at that atom.
//
// After such an end this thread writes nothing more, and the reading
// thread, which learns of it at its next status query or title, stops.
// A thread started here never runs the clean-up of a replaced file on a
// signal: the thread that handles the run's files does, and acts on the
// signal a failed write of this thread raised (a closed pipe, the file
// size limit), as one thread ends by it.
//
// Everything the thread needs is had when it is made, which throws
// std::system_error or std::bad_alloc when it cannot be had: the run then
// goes on one thread.

#include "geometry/atom_record.h"
#include "geometry/io_status.h"
#include "geometry/rotation.h"
#include "geometry/run/writer.h"
#include "geometry/text_sink.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace geometry {

class WritingThread final : public TextSink {
public:
    // `writer` writes an open output, which stays so; the thread replays
    // into it until finish(). At most `ops_per_chunk` writes go over at a
    // time (at least 1).
    WritingThread(Writer& writer, std::size_t ops_per_chunk);
    ~WritingThread();  // waits for the thread
    WritingThread(const WritingThread&) = delete;
    WritingThread& operator=(const WritingThread&) = delete;

    // The run's writes, in its order, as the Writer takes them.
    bool write_text(std::string_view piece) override;  // of a title; false once the thread has ended
    void line_end();
    void count(std::int32_t atoms);
    void turn_by(const Turn& turn);  // once, before the first atom
    // The atom read by `read`, straight into the queue; nothing of it goes
    // over when `read` throws.
    template <class Read>
    void atom(Read read)
    {
        Op& op = next(Kind::atom);
        try {
            read(op.atom);
        } catch (...) {
            filling_->ops.pop_back();
            throw;
        }
    }
    // A status query of the run, after its geometry counter became `count`.
    void query(Query query, std::int32_t count);

    // Whether the thread has ended the run at an earlier point.
    bool ended() const { return ended_.load(std::memory_order_acquire); }

    struct Outcome {
        enum class End {
            all_written,  // everything handed over was written
            at_query,     // a write failed before this status query
            in_title,     // a write failed inside a title
            error,        // the turn of an atom failed
        };
        End end = End::all_written;
        Query query = Query::after_atoms;  // at_query: which one
        std::int32_t count = 0;    // at_query, in_title: the geometry counter there
        std::exception_ptr error;  // error
        int interruption = 0;      // at_query, in_title: raised by the failed write
        bool turned = false;       // the turn reached the writer before the end
    };
    // Hands over what is left, waits for the thread and says how it ended.
    Outcome finish();

private:
    // A title's pieces go over in chunks of about this many bytes, so that
    // an endless title never piles up in memory.
    static constexpr std::size_t text_per_chunk = 64 * 1024;

    enum class Kind : std::uint8_t { text, line_end, count, turn, atom, query };
    // As small as the atom lets it be: a queue of them crosses between the
    // threads' caches.
    struct Op {
        Kind kind;
        Query query;  // query
        union {
            std::int32_t count;         // count: the atoms; query: the geometry counter
            std::uint32_t text_length;  // text: its bytes, in the chunk's text
        };
        AtomRecord atom;  // atom
    };
    static_assert(sizeof(Op) == 8 + sizeof(AtomRecord));
    struct Chunk {
        std::vector<Op> ops;
        std::string text;
        Turn turn;  // the run's turn, where this chunk holds its turn op
        bool last = false;
    };

    Op& next(Kind kind)
    {
        if (filling_->ops.size() >= ops_per_chunk_ || filling_->text.size() >= text_per_chunk) [[unlikely]]
            hand_over(false);
        Op& op = filling_->ops.emplace_back();
        op.kind = kind;
        return op;
    }
    void hand_over(bool last);
    void work();
    void write(Chunk& chunk);

    Writer& writer_;
    const std::size_t ops_per_chunk_;

    std::unique_ptr<Chunk> filling_;  // the reading thread's
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Chunk>> full_;  // oldest first
    std::vector<std::unique_ptr<Chunk>> spare_;
    std::atomic<bool> ended_{false};
    bool finished_ = false;

    // The writing thread's own.
    IoStatus status_;
    IoStatus& reading_status_;  // the output's before, given back at finish()
    const std::uint16_t control_word_;  // the reading thread's x87 settings
    std::int32_t last_query_count_ = 0;
    Outcome outcome_;

    std::thread thread_;
};

}  // namespace geometry
