#include "geometry/run/writing_thread.h"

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

WritingThread::WritingThread(Writer& writer, std::size_t ops_per_chunk)
    : writer_(writer), ops_per_chunk_(std::max<std::size_t>(ops_per_chunk, 1)), reading_status_(writer.status()),
      control_word_(platform::x87_control_word())
{
    full_.reserve(chunks_in_flight);
    spare_.reserve(chunks_in_all);
    for (std::size_t i = 0; i < chunks_in_all; ++i) {
        auto chunk = std::make_unique<Chunk>();
        chunk->ops.reserve(ops_per_chunk_);
        chunk->text.reserve(2 * text_per_chunk);  // see write_text()
        spare_.push_back(std::move(chunk));
    }
    filling_ = std::move(spare_.back());
    spare_.pop_back();
    writer_.report_to(status_);
    try {
        thread_ = platform::thread_without_interruptions([this] { work(); });
    } catch (...) {
        writer_.report_to(reading_status_);
        throw;
    }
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
        op.text_length = static_cast<std::uint32_t>(part.size());
        filling_->text.append(part);
        piece.remove_prefix(part.size());
    }
    return !ended();
}

void WritingThread::line_end() { next(Kind::line_end); }

void WritingThread::count(std::int32_t atoms) { next(Kind::count).count = atoms; }

void WritingThread::turn_by(const Turn& turn)
{
    next(Kind::turn);
    filling_->turn = turn;
}

void WritingThread::query(Query query, std::int32_t count)
{
    Op& op = next(Kind::query);
    op.query = query;
    op.count = count;
}

WritingThread::Outcome WritingThread::finish()
{
    if (!finished_) {
        finished_ = true;
        hand_over(true);
    }
    if (thread_.joinable()) {
        thread_.join();
        writer_.report_to(reading_status_);
    }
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
        {
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(chunk));
        }
        if (last)
            return;
    }
}

// Into the writer, as the run on one thread writes; the first end found
// ends the writing.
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
            const std::string_view piece(chunk.text.data() + text_at, op.text_length);
            text_at += piece.size();
            if (!writer_.write_text(piece)) {
                writer_.end_failed_title();
                outcome_.count = last_query_count_;
                outcome_.interruption = platform::take_own_interruption();
                end(Outcome::End::in_title);
                return;
            }
            break;
        }
        case Kind::line_end: writer_.line_end(); break;
        case Kind::count: writer_.count(op.count); break;
        case Kind::turn:
            writer_.turn_by(chunk.turn);
            outcome_.turned = true;
            break;
        case Kind::atom:
            // Turned where it stands: the chunk is this thread's now.
            try {
                writer_.atom(op.atom);
            } catch (...) {
                outcome_.error = std::current_exception();
                end(Outcome::End::error);
                return;
            }
            break;
        case Kind::query:
            last_query_count_ = op.count;
            // Only this thread's writes set its status.
            if (writer_.failed_at(op.query)) {
                outcome_.query = op.query;
                outcome_.count = op.count;
                outcome_.interruption = platform::take_own_interruption();
                end(Outcome::End::at_query);
                return;
            }
            break;
        }
    }
}

}  // namespace geometry
