#pragma once
// Real fields of a geometry file: the token rule and its exact scaling.
//
//   parse_real(".")      -> 0            parse_real("-0")   -> -0.0
//   parse_real("1e-400") -> 0            parse_real("1e400") -> overflow
//   parse_real("1e6000") -> +infinity    parse_real("1.5x") -> malformed, 15

#include "geometry/numbers/powers_of_ten.h"
#include "geometry/numbers/separators.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace geometry {

struct RealParse {
    enum class Status { ok, malformed, overflow };
    double value;  // when malformed: the digits before the offending character
                   // as one whole number, without sign or scale
    Status status;
};

// The decimal separator is always "."; no scanning step throws.
RealParse parse_real(std::string_view token);

// The common token, read where it stands in one pass: an optional sign,
// then 1 to 19 digits with at most one point among them, ended by a
// separator (geometry/separators.h) before `end`. `end` must point at a
// readable character that is neither a digit nor a point.
struct PlainReal {
    std::size_t length;  // of the token; 0 when it is not of that shape
    double value;        // as parse_real reads those characters
};
PlainReal read_plain_real(const char* text, const char* end);

// The same in two steps, inline: the token's characters, then its value.
// Tokens read one after another and converted after them overlap the
// conversions' long latencies.
struct PlainRealDigits {
    std::size_t length;  // 0 when the token is not of that shape
    std::uint64_t digits;  // every digit, the point left out
    std::int32_t fraction_digits;
    bool negative;
};
inline PlainRealDigits read_plain_real_digits(const char* text, const char* end)
{
    const auto digit_value = [](char c) { return unsigned{static_cast<unsigned char>(c)} - unsigned{'0'}; };
    const char* p = text;
    const bool negative = *p == '-';
    p += negative || *p == '+';
    const char* const first = p;
    // Wraps past 19 digits, but such a token is not read here.
    std::uint64_t digits = 0;
    const auto gather = [&] {
        for (unsigned digit; (digit = digit_value(*p)) < 10; ++p)
            digits = digits * 10 + digit;
    };
    gather();
    const char* const point = p;
    if (*p == '.') {
        ++p;
        gather();
    }
    const bool has_point = p != point;
    const auto count = p - first - has_point;
    if (p == end || !is_separator(*p) || count < 1 || count > 19)
        return {0, 0, 0, false};
    return {static_cast<std::size_t>(p - text), digits, static_cast<std::int32_t>(p - point - has_point), negative};
}

// parse_real's steps for such a token: the digits' exact value (below
// 10^19 < 2^64), one step by 10^(fraction digits), at most 19, the sign,
// rounding to double; below 10^19 nothing overflows.
inline double plain_real_value(const PlainRealDigits& read)
{
    const long double magnitude =
        divided_by_exact_power_of_ten(static_cast<long double>(read.digits), read.fraction_digits);
    return static_cast<double>(read.negative ? -magnitude : magnitude);
}

}  // namespace geometry
