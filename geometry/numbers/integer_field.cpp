/*
 * Turns integer tokens into 32-bit values and values into right-aligned text. parse_integer picks
 * hexadecimal or decimal by prefix, and both paths return the shared malformed result for input
 * they can't accept. read_plain_integer_digits is a separate one-pass route for short unsigned
 * tokens. For writing, format_integer wraps format_integer_into, which works directly in the
 * caller's buffer.
 */
#include "geometry/numbers/integer_field.h"

#include "geometry/numbers/decimal_digits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace geometry {

namespace {

constexpr IntegerParse malformed{0, false};

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

IntegerParse parse_hex(std::string_view digits)
{
    if (digits.empty())
        return malformed;
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = hex_digit(c);
        if (digit < 0)
            return malformed;
        if (value == 0 && digit == 0)
            continue;  // leading zeros are free
        // Counted from the first nonzero digit, so the shift below never drops a bit: 0x0080000000
        // passes, 0x100000000 fails at its ninth digit.
        if (++significant > 8)
            return malformed;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // 80000000..FFFFFFFF are the negative numbers of the same bit pattern.
    return {static_cast<std::int32_t>(value), true};
}

IntegerParse parse_decimal(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        token.remove_prefix(1);
    }
    if (token.empty())
        return malformed;
    constexpr std::int64_t limit = 2147483648;  // |INT32_MIN|
    std::int64_t magnitude = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return malformed;
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so magnitude is at most 2^31 before the next multiplication and
        // no token length overflows 64 bits.
        if (magnitude > limit)
            return malformed;
    }
    if (!negative && magnitude == limit)
        return malformed;
    return {static_cast<std::int32_t>(negative ? -magnitude : magnitude), true};
}

}  // namespace

IntegerParse parse_integer(std::string_view token)
{
    if (token.starts_with('$') || token.starts_with('x') || token.starts_with('X'))
        return parse_hex(token.substr(1));
    if (token.starts_with("0x") || token.starts_with("0X"))
        return parse_hex(token.substr(2));
    // A sign rules out hexadecimal: "-$10" arrives here and fails at the $.
    return parse_decimal(token);
}

PlainInteger read_plain_integer_digits(const char* text, const char* end)
{
    const auto digit_value = [](char c) { return unsigned{static_cast<unsigned char>(c)} - unsigned{'0'}; };
    // 9 digits stay below 10^9 < 2^31: always in range.
    const char* p = text;
    std::uint32_t value = 0;
    // No test against `end` is needed: the non-digit there stops the loop.
    for (unsigned digit; p - text < 9 && (digit = digit_value(*p)) < 10; ++p)
        value = value * 10 + digit;
    if (p == text || p == end || !is_separator(*p))
        return {0, 0};
    return {static_cast<std::size_t>(p - text), static_cast<std::int32_t>(value)};
}

char* format_integer_into(char* out, std::int32_t value, int width)
{
    const bool negative = value < 0;
    // Negated as unsigned because -INT32_MIN does not fit in 32 signed bits.
    const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int digits = 1;
    while (digits < 10 && magnitude >= ten_to[digits])
        ++digits;
    const int length = negative + digits;
    // Blanks must go first: write_blanks may store 16 characters whatever the count, covering
    // where the sign and digits go. For -5 in width 4, length is 2, so two blanks precede "-5".
    char* p = write_blanks(out, std::clamp(width, length, FieldText::capacity) - length);
    if (negative)
        *p++ = '-';
    return write_digits(p, magnitude, digits);
}

FieldText format_integer(std::int32_t value, int width)
{
    FieldText text;
    text.size = static_cast<std::size_t>(format_integer_into(text.chars, value, width) - text.chars);
    return text;
}

}  // namespace geometry
