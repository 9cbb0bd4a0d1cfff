#pragma once
// Integer fields of a geometry file: the token rule and the written form.
//
//   parse_integer("007")  -> 7        parse_integer("$10") -> 16
//   parse_integer("0x80000000") -> -2147483648
//   parse_integer("3.0")  -> malformed
//   format_integer(-5, 4)    -> "  -5"     format_integer(12345, 4) -> "12345"

#include "geometry/numbers/decimal_digits.h"
#include "geometry/numbers/field_text.h"
#include "geometry/numbers/separators.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace geometry {

struct IntegerParse {
    std::int32_t value;  // 0 when malformed
    bool ok;
};

IntegerParse parse_integer(std::string_view token);

// The common token, read where it stands in one pass: 1 to 9 decimal
// digits with no sign, ended by a separator (geometry/separators.h) before
// `end`. `end` must point at a readable character that is not a digit.
struct PlainInteger {
    std::size_t length;  // of the token; 0 when it is not of that shape
    std::int32_t value;  // as parse_integer reads those characters
};
PlainInteger read_plain_integer_digits(const char* text, const char* end);

// The same, inline for one digit, as most fields of bond tables hold.
inline PlainInteger read_plain_integer(const char* text, const char* end)
{
    if (const unsigned digit = unsigned{static_cast<unsigned char>(text[0])} - unsigned{'0'};
        digit < 10 && text + 1 != end && is_separator(text[1]))
        return {1, static_cast<std::int32_t>(digit)};
    return read_plain_integer_digits(text, end);
}

// Right-aligned in `width` with blanks; a longer number is written whole.
FieldText format_integer(std::int32_t value, int width);

// The same text at `out`, which has room for FieldText::capacity characters;
// returns its end.
char* format_integer_into(char* out, std::int32_t value, int width);

// The same for a width known in advance, from 2 to 16: the fields of bond
// tables, 0 to 99, inline. The blanks go in one store, then two
// characters: a digit pair, its leading 0 a blank below 10.
template <int Width>
char* format_integer_into(char* out, std::int32_t value)
{
    static_assert(Width >= 2 && Width <= 16);
    if (static_cast<std::uint32_t>(value) >= 100)
        return format_integer_into(out, value, Width);
    char* const end = write_blanks(out, Width);
    std::memcpy(end - 2, digit_pairs + 2 * value, 2);
    if (value < 10)
        end[-2] = ' ';
    return end;
}

}  // namespace geometry
