// The fast number conversions against the reference steps, bit for bit and
// byte for byte (tests/reference/number_differences.h). The first byte
// chooses what the rest is:
//   0  a real token                  1  an integer token for the one-pass reader
//   2  a block for the one-pass readers: a byte for the end of its data
//      (modulo the text's length + 1), then the text
//   3  a real field: 8 bytes of a double, then width and decimals as bytes
//      (from -2 on)
//   4  an integer field: 4 bytes of an int32, then the width
//   5  an integer token, decimal or hexadecimal, for parse_integer against
//      the token rule spelled out below

#include "geometry/numbers/integer_field.h"
#include "tests/reference/number_differences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

template <typename T>
T take(const std::uint8_t*& data, std::size_t& size)
{
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// The integer token's rule, one clause after another: decimal, an optional
// sign and digits from -2147483648 to 2147483647; or hexadecimal, without
// a sign, after "$", "x", "X", "0x" or "0X", at most eight significant
// digits after leading zeros, 80000000 to FFFFFFFF the negative numbers of
// that pattern.
std::string integer_token_difference(std::string_view token)
{
    const auto hex_value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bool ok = false;
    std::int64_t value = 0;
    std::size_t prefix = token.starts_with('$') || token.starts_with('x') || token.starts_with('X') ? 1
                         : token.starts_with("0x") || token.starts_with("0X")                    ? 2
                                                                                                  : 0;
    if (prefix != 0) {
        std::string_view digits = token.substr(prefix);
        ok = !digits.empty();
        for (char c : digits)
            ok = ok && hex_value(c) >= 0;
        while (!digits.empty() && digits.front() == '0')
            digits.remove_prefix(1);
        ok = ok && digits.size() <= 8;
        if (ok) {
            std::uint32_t pattern = 0;
            for (char c : digits)
                pattern = pattern * 16 + static_cast<std::uint32_t>(hex_value(c));
            value = static_cast<std::int32_t>(pattern);
        }
    } else {
        std::string_view digits = token;
        const bool negative = digits.starts_with('-');
        if (digits.starts_with('-') || digits.starts_with('+'))
            digits.remove_prefix(1);
        ok = !digits.empty();
        for (char c : digits)
            ok = ok && c >= '0' && c <= '9';
        while (digits.size() > 1 && digits.front() == '0')
            digits.remove_prefix(1);
        ok = ok && digits.size() <= 10;
        if (ok) {
            for (char c : digits)
                value = value * 10 + (c - '0');
            value = negative ? -value : value;
            ok = value >= INT32_MIN && value <= INT32_MAX;
        }
    }
    const geometry::IntegerParse got = geometry::parse_integer(token);
    const geometry::IntegerParse wanted{ok ? static_cast<std::int32_t>(value) : 0, ok};
    if (got.ok == wanted.ok && got.value == wanted.value)
        return "";
    return "parse_integer \"" + std::string(token) + "\": " + (got.ok ? std::to_string(got.value) : "malformed")
           + "; the rule: " + (wanted.ok ? std::to_string(wanted.value) : "malformed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = take<std::uint8_t>(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string difference;
    switch (mode % 6) {
    case 0: difference = number_differences::real_reading(text); break;
    case 1: difference = number_differences::plain_integer_reading(text, text.size()); break;
    case 2: {
        if (size == 0)
            break;
        const std::string_view block = text.substr(1);
        const std::size_t end = data[0] % (block.size() + 1);
        difference = number_differences::plain_real_reading(block, end)
                     + number_differences::plain_integer_reading(block, end);
        break;
    }
    case 3: {
        const auto value = take<double>(data, size);
        const int width = take<std::uint8_t>(data, size) - 2;
        const int decimals = take<std::uint8_t>(data, size) % 40 - 2;
        difference = number_differences::real_field(value, width, decimals);
        break;
    }
    case 4: {
        const auto value = take<std::int32_t>(data, size);
        const int width = take<std::uint8_t>(data, size) - 2;
        difference = number_differences::integer_field(value, width);
        break;
    }
    case 5: difference = integer_token_difference(text); break;
    }
    if (!difference.empty()) {
        std::fprintf(stderr, "differs from the reference: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
