#pragma once
// What the input file and the output file share: the system's file, the
// block its bytes go through, and its first failure. A failure also sets
// the I/O status that the file is given (io_status.h), which the run polls;
// reads and writes never throw for a failed system call. Open, create and
// close end with a check that raises platform::IoError when the status is
// not 0.

#include "geometry/io_status.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace geometry {

// Bytes per read and write of a file, as the windows' run makes them.
inline constexpr std::size_t block_size = 128;

class BlockFile {
public:
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // The first failed read or write of this file, for telling where a run
    // ended; the I/O status is the one the run polls.
    struct Failure {
        enum class Item { none, integer, real, block };
        std::int32_t code = 0;  // 0: nothing failed
        Item item = Item::none;  // a malformed field, or a block read or written
        std::int64_t line = 0;   // of the input, counting from 1
    };
    const Failure& first_failure() const noexcept { return first_failure_; }
    // The status that this file's failures set: its thread's.
    IoStatus& status() const noexcept { return *status_; }

protected:
    BlockFile(IoStatus& status, std::size_t block_size);
    ~BlockFile() = default;

    // Every open and create begins here: the file is open when `open_code`
    // is 0, else the code is the status; the block is empty, nothing failed.
    // It then ends with raise_pending_status().
    void begin(int open_code);
    // Any failure recorded by then, whatever set it, is raised once and
    // cleared.
    void raise_pending_status();
    // Sets the status; the first failure is kept. True when this is it.
    bool fail(std::int32_t code, Failure::Item item);

    IoStatus* status_;
    platform::File file_;
    bool open_ = false;
    const std::size_t block_size_;
    // The block, then one byte more: the input's sentinel.
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    Failure first_failure_;
};

}  // namespace geometry
