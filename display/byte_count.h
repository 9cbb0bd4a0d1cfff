#pragma once
// A byte count as people read it, in powers of 1000, for the programs that
// show how far a run has come (frameturn-cli's progress line, the windows'
// progress window):
//   999 -> "999 B", 1234 -> "1.2 kB", 80000000 -> "80.0 MB", 1234567890 -> "1.2 GB"

#include <cstdint>
#include <string>

namespace display {

std::string format_bytes(std::int64_t bytes);

}  // namespace display
