#pragma once
// Where the fast number conversions of geometry/numbers and the reference
// steps (reference_numbers.h) part, for the differential test and the fuzz
// target: each returns "" when both agree, else what each gave. The
// one-pass integer reader is held to geometry::parse_integer, which is
// the reference's steps.
//
// Readings agree bit for bit: the double, the status, and the value of a
// malformed token. Fields agree byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace number_differences {

std::string real_reading(std::string_view token);

// The one-pass readers on a block holding `text` up to `end`, where the
// text file keeps its Ctrl-Z: either no reading, or the token up to the
// first separator inside the block, read as the reference reads it.
std::string plain_real_reading(std::string_view text, std::size_t end);
std::string plain_integer_reading(std::string_view text, std::size_t end);

// Width 12 with 6 or 4 decimals holds the atom lines' entries too.
std::string real_field(double value, int width, int decimals);
// Width 4 holds the atom lines' entry too.
std::string integer_field(std::int32_t value, int width);

}  // namespace number_differences
