/*
 * Converts between 32-bit integers and their text. read_plain_integer() takes short unsigned
 * fields where they stand and returns length 0 for other shapes, which parse_integer() can then
 * handle with signs, hex prefixes and range checks. format_integer_into() right-aligns a value in
 * a field, and format_integer() does the same into a buffer it returns.
 */
#include "geometry/integer_field.h"

#include "geometry/decimal_digits.h"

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
        // Eight hex digits fill the 32 bits; a ninth would push the first one out.
        if (++significant > 8)
            return malformed;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // 80000000..FFFFFFFF are the negative numbers of the same bit pattern.
    return {static_cast<std::int32_t>(value), true};
}

IntegerParse parse_decimal(std::string_view token)
{
    const char* p = token.data();
    const char* const end = p + token.size();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        return malformed;
    constexpr std::uint64_t limit = 2147483648;  // |INT32_MIN|
    std::uint64_t magnitude = 0;
    for (; p != end; ++p) {
        // Characters below '0' wrap to large values, so one comparison rejects both sides: '.'
        // gives 254.
        const auto digit = static_cast<unsigned char>(*p - '0');
        if (digit > 9)
            return malformed;
        magnitude = magnitude * 10 + digit;
        // Tested at each digit, so the magnitude cannot wrap however long the token is.
        if (magnitude > limit)
            return malformed;
    }
    if (!negative && magnitude == limit)
        return malformed;
    const auto value = static_cast<std::uint32_t>(magnitude);
    // Negated as unsigned, because 2147483648 has no positive int32 form.
    return {static_cast<std::int32_t>(negative ? 0u - value : value), true};
}

}  // namespace

IntegerParse parse_integer(std::string_view token)
{
    if (token.empty())
        return malformed;
    const char first = token[0];
    // A sign before a hex prefix is not accepted: "-$10" goes to parse_decimal(), which rejects
    // the '$'.
    if (first == '$' || first == 'x' || first == 'X')
        return parse_hex(token.substr(1));
    if (first == '0' && token.size() > 1 && (token[1] == 'x' || token[1] == 'X'))
        return parse_hex(token.substr(2));
    return parse_decimal(token);
}

PlainInteger read_plain_integer(const char* text, const char* end)
{
    const auto digit_value = [](char c) { return unsigned{static_cast<unsigned char>(c)} - unsigned{'0'}; };
    // 9 digits stay below 10^9 < 2^31: always in range.
    const char* p = text;
    std::uint32_t value = 0;
    // The loop does not test `end`: it relies on a readable non-digit there, such as the input
    // block's sentinel.
    for (unsigned digit; p - text < 9 && (digit = digit_value(*p)) < 10; ++p)
        value = value * 10 + digit;
    // Digits that run up to `end` may go on in the next block, and a tenth digit is no separator;
    // both give length 0.
    if (p == text || p == end || !is_separator(*p))
        return {0, 0};
    return {static_cast<std::size_t>(p - text), static_cast<std::int32_t>(value)};
}

char* format_integer_into(char* out, std::int32_t value, int width)
{
    // The fields of bond tables: 0 to 99 in a width of 2 to 16, the blanks
    // in one store, then two characters: a digit pair, its leading 0 a
    // blank below 10.
    if (static_cast<std::uint32_t>(value) < 100 && width >= 2 && width <= 16) {
        char* const end = write_blanks(out, width);
        // For 7 in a width of 5, the pair "07" lands in the last two places and its 0 turns blank.
        std::memcpy(end - 2, digit_pairs + 2 * value, 2);
        if (value < 10)
            end[-2] = ' ';
        return end;
    }
    const bool negative = value < 0;
    const std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    int digits = 1;
    while (digits < 10 && magnitude >= ten_to[digits])
        ++digits;
    const int length = negative + digits;
    // A number wider than its field is written whole: -1234 in a width of 3 takes 5 characters.
    // `out` needs room for the larger of the length and the width, the latter cut to 64.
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
