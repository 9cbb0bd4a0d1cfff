/*
 * Runs each fast number conversion beside a slower counterpart and describes any disagreement in
 * text. The one-pass readers work on a block ending in Ctrl-Z and may decline by giving length 0;
 * whatever they do accept must match the whole token. The field checks try the general formatter
 * first and the fixed-width entry only once that agrees, so the text reported is from the first
 * one that differed.
 */
#include "tests/reference/number_differences.h"

#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/real_writing.h"
#include "geometry/numbers/separators.h"
#include "tests/reference/reference_numbers.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace number_differences {

namespace {

using geometry::RealParse;

// Shows at most 80 characters, with control characters, quotes and backslashes as hexadecimal
// escapes: Ctrl-Z becomes \x1a.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text.substr(0, 80)) {
        // Where char is signed, a byte of 128 or more is negative and would pass for a control
        // character without the cast.
        if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + (text.size() > 80 ? "...\"" : "\"");
}

std::string described(const RealParse& parse)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (status %d)", parse.value, static_cast<int>(parse.status));
    return text;
}

// With == the two zeros would count as equal, and a NaN would differ even from itself.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The block a text file holds: the data, then its Ctrl-Z.
std::string block_of(std::string_view text, std::size_t end)
{
    return std::string(text.substr(0, end)) + '\x1a';
}

// The length up to the first separator before `end`, or `end` itself when there is none. For "12
// 7" it is 2 whether `end` is 4 or 2, but in the second case no separator lies inside the block.
std::size_t token_length(const std::string& block, std::size_t end)
{
    return static_cast<std::size_t>(std::find_if(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end),
                                                 geometry::is_separator)
                                    - block.begin());
}

}  // namespace

std::string real_reading(std::string_view token)
{
    const RealParse fast = geometry::parse_real(token);
    const RealParse expected = reference::parse_real(token);
    if (fast.status == expected.status && same_bits(fast.value, expected.value))
        return "";
    return quoted(token) + ": " + described(fast) + ", reference " + described(expected);
}

std::string plain_real_reading(std::string_view text, std::size_t end)
{
    const std::string block = block_of(text, end);
    // `end` must not exceed text.size(), so that the second pointer lands on the Ctrl-Z. "1.5 "
    // with `end` 4 makes a block of 5 characters with the Ctrl-Z at index 4.
    const geometry::PlainReal plain = geometry::read_plain_real(block.data(), block.data() + end);
    // Declining is allowed for any text, so it is never a difference.
    if (plain.length == 0)
        return "";
    const std::size_t length = token_length(block, end);
    const RealParse expected = reference::parse_real(block.substr(0, length));
    // Once a reader accepts, it must have taken the whole token and found its separator inside the
    // block, because a token that reaches `end` might go on in the next one. Tokens the reference
    // calls malformed or overflowing have to be declined.
    if (plain.length == length && length < end && expected.status == RealParse::Status::ok
        && same_bits(plain.value, expected.value))
        return "";
    char value[32];
    std::snprintf(value, sizeof value, "%a", plain.value);
    return quoted(text) + " up to " + std::to_string(end) + ": " + std::to_string(plain.length) + " characters, "
           + value + "; reference " + quoted(block.substr(0, length)) + ": " + described(expected);
}

std::string plain_integer_reading(std::string_view text, std::size_t end)
{
    const std::string block = block_of(text, end);
    const geometry::PlainInteger plain = geometry::read_plain_integer(block.data(), block.data() + end);
    if (plain.length == 0)
        return "";
    const std::size_t length = token_length(block, end);
    const geometry::IntegerParse expected = geometry::parse_integer(block.substr(0, length));
    // The same conditions as for reals: "12" with `end` 2 must be declined, while "12 " with `end`
    // 3 may be read as 12 with length 2.
    if (plain.length == length && length < end && expected.ok && plain.value == expected.value)
        return "";
    return quoted(text) + " up to " + std::to_string(end) + ": " + std::to_string(plain.length) + " characters, "
           + std::to_string(plain.value) + "; parse_integer " + quoted(block.substr(0, length)) + ": "
           + std::to_string(expected.value) + (expected.ok ? "" : " malformed");
}

// As an example, 1.5 in width 12 with 6 decimals is 1.500000 after four spaces.
std::string real_field(double value, int width, int decimals)
{
    auto fast = geometry::format_real(value, width, decimals);
    const auto expected = reference::format_real(value, width, decimals);
    // The atom lines' fields have entries of their own.
    if (fast.view() == expected.view() && width == 12 && (decimals == 6 || decimals == 4)) {
        char* const end = decimals == 6 ? geometry::format_real_into<12, 6>(fast.chars, value)
                                        : geometry::format_real_into<12, 4>(fast.chars, value);
        // The entry writes over the same characters and returns their end, so the size is taken
        // anew and a wrong length shows up in the comparison below.
        fast.size = static_cast<std::size_t>(end - fast.chars);
    }
    if (fast.view() == expected.view())
        return "";
    char text[80];
    std::snprintf(text, sizeof text, "%a in %d with %d: ", value, width, decimals);
    return text + quoted(fast.view()) + ", reference " + quoted(expected.view());
}

std::string integer_field(std::int32_t value, int width)
{
    auto fast = geometry::format_integer(value, width);
    const auto expected = reference::format_integer(value, width);
    // The atom lines' width has an entry of its own.
    if (fast.view() == expected.view() && width == 4)
        fast.size = static_cast<std::size_t>(geometry::format_integer_into<4>(fast.chars, value) - fast.chars);
    if (fast.view() == expected.view())
        return "";
    return std::to_string(value) + " in " + std::to_string(width) + ": " + quoted(fast.view()) + ", reference "
           + quoted(expected.view());
}

}  // namespace number_differences
