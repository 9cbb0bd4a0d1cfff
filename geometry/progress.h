#pragma once
// How far a run has come, told from inside the run, and how a program that
// watches it shows the amounts.

#include <cstdint>
#include <string>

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

// What the text-file layer throws when a Progress answers false; run()
// catches it.
struct Cancelled {};

// A byte count as people read it, in powers of 1000:
//   999 -> "999 B", 1234 -> "1.2 kB", 80000000 -> "80.0 MB", 1234567890 -> "1.2 GB"
std::string format_bytes(std::int64_t bytes);

}  // namespace geometry
