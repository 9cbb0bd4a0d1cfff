#include "geometry/real_reading.h"

#include "geometry/powers_of_ten.h"

#include <cmath>
#include <cstdint>

namespace geometry {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

RealParse parse_real(std::string_view token)
{
    std::size_t i = 0;
    const auto at = [&](std::size_t j) { return j < token.size() ? token[j] : '\0'; };

    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    const std::size_t body = i;

    // Every mantissa digit, the point ignored, as one whole number. Each
    // step is exact while the number stays below 2^64. (Gathering the first
    // 18 digits in an integer instead was measured slower.)
    long double digits = 0.0L;
    // The scale is a signed 32-bit number that wraps on overflow.
    std::uint32_t fraction_digits = 0;
    const auto malformed = [&] {
        return RealParse{static_cast<double>(digits), RealParse::Status::malformed};
    };

    while (is_digit(at(i)))
        digits = digits * 10 + (token[i++] - '0');
    if (at(i) == '.') {
        ++i;
        for (; is_digit(at(i)); ++i, ++fraction_digits)
            digits = digits * 10 + (token[i] - '0');
    }

    std::uint32_t exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool exponent_negative = false;
        if (at(i) == '+' || at(i) == '-') {
            exponent_negative = at(i) == '-';
            ++i;
        }
        if (!is_digit(at(i)))
            return malformed();
        for (; is_digit(at(i)); ++i)
            exponent = exponent * 10 + static_cast<std::uint32_t>(token[i] - '0');
        if (exponent_negative)
            exponent = 0 - exponent;
    }
    if (i == body || i != token.size())
        return malformed();

    const auto scale = static_cast<std::int32_t>(exponent - fraction_digits);
    const Scaled scaled = scale_by_power_of_ten(digits, scale);
    const long double magnitude = negative ? -scaled.value : scaled.value;
    const double value = static_cast<double>(magnitude);
    // Rounding to double overflows only when a finite extended value becomes
    // infinite; an infinity from a scale of 5120 or more is a valid reading.
    if (std::isinf(digits) || scaled.overflow || (std::isinf(value) && !std::isinf(magnitude)))
        return {value, RealParse::Status::overflow};
    return {value, RealParse::Status::ok};
}

}  // namespace geometry
