#pragma once
// Integer fields of a geometry file: the token rule and the written form.
//
//   parse_integer("007")  -> 7        parse_integer("$10") -> 16
//   parse_integer("0x80000000") -> -2147483648
//   parse_integer("3.0")  -> malformed
//   append_integer(s, -5, 4) appends "  -5"; append_integer(s, 12345, 4) "12345"

#include <cstdint>
#include <string>
#include <string_view>

namespace geometry {

struct IntegerParse {
    std::int32_t value;  // 0 when malformed
    bool ok;
};

IntegerParse parse_integer(std::string_view token);

// Right-aligned in `width` with blanks; a longer number is written whole.
void append_integer(std::string& out, std::int32_t value, int width);

// The same text into `out`, which has room for max_integer_length(width)
// characters; returns the number written.
std::size_t max_integer_length(int width);
std::size_t format_integer(char* out, std::int32_t value, int width);

}  // namespace geometry
