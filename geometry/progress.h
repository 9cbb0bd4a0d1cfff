#pragma once
// How far a run has come, told from inside the run.

#include <atomic>
#include <cstdint>

namespace geometry {

// Asked after every block read from the input whether the run goes on. It is
// called on the run's thread, once per block (128 bytes for the windows), so
// it must cost next to nothing. Answering false cancels the run there.
class Progress {
public:
    // `input_size` is -1 when the input's size is not known (a pipe, a device).
    virtual bool carry_on(std::int64_t bytes_read, std::int64_t input_size) = 0;

protected:
    ~Progress() = default;
};

// A Progress that another thread watches (a window's): it keeps the amounts
// of the last block and stops the run at its next block once cancelled.
class WatchedProgress final : public Progress {
public:
    bool carry_on(std::int64_t bytes_read, std::int64_t input_size) override
    {
        bytes_read_.store(bytes_read, std::memory_order_relaxed);
        input_size_.store(input_size, std::memory_order_relaxed);
        return !cancelled_.load(std::memory_order_relaxed);
    }

    std::int64_t bytes_read() const { return bytes_read_.load(std::memory_order_relaxed); }
    std::int64_t input_size() const { return input_size_.load(std::memory_order_relaxed); }
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> bytes_read_{0};
    std::atomic<std::int64_t> input_size_{-1};
    std::atomic<bool> cancelled_{false};
};

// What the text-file layer throws when a Progress answers false; run()
// catches it.
struct Cancelled {};

}  // namespace geometry
