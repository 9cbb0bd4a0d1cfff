#pragma once
// The written form of reals in geometry files.
//
//   append_real(s, 0.0078125, 12, 6) -> "    0.007813"
//   append_real(s, -0.0,      12, 6) -> "   -0.000000"
//   append_real(s, 123456.5,  12, 6) -> "123456.500000"   (written whole)
//   append_real(s, 1.5e40,    12, 6) -> " 1.500E+0040"
//   append_real(s, +inf,      12, 6) -> "        +Inf"

#include <string>

namespace geometry {

void append_real(std::string& out, double value, int width, int decimals);

// The same text into `out`, which has room for max_real_length(width,
// decimals) characters; returns the number written.
std::size_t max_real_length(int width, int decimals);
std::size_t format_real(char* out, double value, int width, int decimals);

}  // namespace geometry
