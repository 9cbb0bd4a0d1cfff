#pragma once
// The line that frameturn-cli keeps up to date on a terminal during a long
// run, from the byte count of the input:
//   " 37%  29.6 MB  31.2 MB/s  0:12 left"   an input of known size
//   "29.6 MB  31.2 MB/s"                     a pipe
// It appears once the run has lasted a second and changes at most four times
// a second, so it costs nothing measurable; clear() empties the line again.

#include "geometry/progress.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cli {

// The line's text for `bytes` read of `size` (-1: unknown) in `seconds`.
std::string progress_text(std::int64_t bytes, std::int64_t size, double seconds);

class ProgressLine final : public geometry::Progress {
public:
    using Clock = std::chrono::steady_clock;

    explicit ProgressLine(std::FILE* terminal, Clock::time_point start = Clock::now());

    bool carry_on(std::int64_t bytes_read, std::int64_t input_size) override;
    // What carry_on does, at the time `now`.
    void update(std::int64_t bytes_read, std::int64_t input_size, Clock::time_point now);
    void clear();

private:
    void draw(const std::string& text);

    std::FILE* terminal_;
    Clock::time_point start_;
    Clock::time_point next_;  // no new text before this
    std::size_t shown_ = 0;   // characters of text on the terminal's line
};

}  // namespace cli
