#pragma once
// The sticky failure code of the files of one thread: every file that a
// thread reads or writes sets the one status, so a failed write on the
// output shows in the same status as a failed read on the input. The run
// owns the status of its thread and polls it; a writing thread has one of
// its own for the output it writes.

#include <cstdint>

namespace geometry {

class IoStatus {
public:
    // Returns the status and resets it to 0.
    std::int32_t query() noexcept
    {
        const std::int32_t code = code_;
        code_ = 0;
        return code;
    }

    // Resets it to 0, for a caller that has no use for it.
    void clear() noexcept { code_ = 0; }

    // A failure overwrites whatever code was there before.
    void set(std::int32_t code) noexcept { code_ = code; }

private:
    std::int32_t code_ = 0;
};

}  // namespace geometry
