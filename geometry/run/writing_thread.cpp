#include "geometry/run/writing_thread.h"

#include "geometry/io_status.h"
#include "platform/extended_precision.h"
#include "platform/interruptions.h"

#include <algorithm>

namespace geometry {

namespace {

// Chunks on their way at most: enough for neither thread to wait for the
// other in the common case, few enough for memory to stay flat.
constexpr std::size_t chunks_in_flight = 4;
// Those, the one being filled and the one being written.
constexpr std::size_t chunks_in_all = chunks_in_flight + 2;

}  // namespace

WritingThread::WritingThread(TextFile& output, Axis axis, AtomLayout layout, std::size_t ops_per_chunk)
    : output_(output), axis_(axis), layout_(layout), ops_per_chunk_(std::max<std::size_t>(ops_per_chunk, 1)),
      control_word_(platform::x87_control_word())
{
    full_.reserve(chunks_in_flight);
    spare_.reserve(chunks_in_all);
    for (std::size_t i = 0; i < chunks_in_all; ++i) {
        auto chunk = std::make_unique<Chunk>();
        chunk->ops.reserve(ops_per_chunk_);
        chunk->text.reserve(2 * text_per_chunk);  // see write_text()
        chunk->turns.reserve(1);
        spare_.push_back(std::move(chunk));
    }
    filling_ = std::move(spare_.back());
    spare_.pop_back();
    thread_ = platform::thread_without_interruptions([this] { work(); });
}

WritingThread::~WritingThread()
{
    if (thread_.joinable())
        finish();
}

void WritingThread::hand_over(bool last)
{
    filling_->last = last;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < chunks_in_flight; });
    full_.push_back(std::move(filling_));
    if (!last) {
        // One is spare: at most chunks_in_flight are full, one is written.
        changed_.wait(lock, [this] { return !spare_.empty(); });
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
}

bool WritingThread::write_text(std::string_view piece)
{
    // In pieces of at most text_per_chunk, so that a chunk's text, handed
    // over once it holds that much, never outgrows what it has.
    while (!piece.empty()) {
        if (ended())
            return false;
        const std::string_view part = piece.substr(0, text_per_chunk);
        Op& op = next(Kind::text);
        op.value = static_cast<std::int32_t>(part.size());
        filling_->text.append(part);
        piece.remove_prefix(part.size());
    }
    return !ended();
}

void WritingThread::write_line_end() { next(Kind::line_end); }

void WritingThread::write_count(std::int32_t count) { next(Kind::count).value = count; }

void WritingThread::turn_by(const Turn& turn)
{
    Op& op = next(Kind::turn);
    op.value = static_cast<std::int32_t>(filling_->turns.size());
    filling_->turns.push_back(turn);
}

void WritingThread::status_query(bool at_count, std::int32_t count)
{
    Op& op = next(Kind::query);
    op.at_count = at_count;
    op.value = count;
}

WritingThread::Outcome WritingThread::finish()
{
    if (!finished_) {
        finished_ = true;
        hand_over(true);
    }
    if (thread_.joinable())
        thread_.join();
    return outcome_;
}

void WritingThread::work()
{
    // Every digit depends on the precision and rounding of each step.
    platform::set_x87_control_word(control_word_);
    for (;;) {
        std::unique_ptr<Chunk> chunk;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !full_.empty(); });
            chunk = std::move(full_.front());
            full_.erase(full_.begin());
            changed_.notify_all();
        }
        if (!ended())
            write(*chunk);
        const bool last = chunk->last;
        chunk->ops.clear();
        chunk->text.clear();
        chunk->turns.clear();
        {
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(chunk));
        }
        if (last)
            return;
    }
}

// As the run on one thread writes; the first end found ends the writing.
void WritingThread::write(Chunk& chunk)
{
    const auto end = [this](Outcome::End how) {
        outcome_.end = how;
        ended_.store(true, std::memory_order_release);
    };
    std::size_t text_at = 0;
    for (Op& op : chunk.ops) {
        switch (op.kind) {
        case Kind::text: {
            const std::string_view piece(chunk.text.data() + text_at, static_cast<std::size_t>(op.value));
            text_at += piece.size();
            // After a failure the rest of the title, which may never end, is
            // thrown away, and the title's line end ends the run.
            if (!output_.write_text(piece)) {
                output_.write_line_end();
                outcome_.count = last_query_count_;
                outcome_.interruption = platform::take_own_interruption();
                end(Outcome::End::in_title);
                return;
            }
            break;
        }
        case Kind::line_end: output_.write_line_end(); break;
        case Kind::count:
            output_.write_integer(op.value, 0);
            output_.write_line_end();
            break;
        case Kind::turn: turn_ = chunk.turns[static_cast<std::size_t>(op.value)]; break;
        case Kind::atom: {
            // Turned where it stands: the chunk is this thread's now.
            AtomRecord& atom = op.atom;
            try {
                turn_atom(axis_, turn_, atom);
            } catch (...) {
                outcome_.error = std::current_exception();
                end(Outcome::End::error);
                return;
            }
            geometry::write_atom(output_, layout_, atom);
            break;
        }
        case Kind::query:
            last_query_count_ = op.value;
            // Only this thread's writes set its status.
            if (geometry::status_query() != 0) {
                outcome_.at_count = op.at_count;
                outcome_.count = op.value;
                outcome_.interruption = platform::take_own_interruption();
                end(Outcome::End::at_query);
                return;
            }
            break;
        }
    }
}

}  // namespace geometry
