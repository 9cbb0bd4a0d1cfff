#pragma once
// The angle conversion in its plain steps, one after another, for
// angle_fuzz to hold geometry::angle_to_radians to, bit for bit: the text
// scanned first and judged whole, the value built after it, every step
// rounded to extended and checked on its own for overflow.

#include "geometry/numbers/powers_of_ten.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace angle_reference {

struct Angle {
    enum class Status { ok, not_a_number, overflow };
    Status status;
    double radians;  // when ok
};

namespace detail {

inline bool digit(char c) { return c >= '0' && c <= '9'; }

// A step of the value: an infinity or a NaN out of finite operands is an
// overflow or an invalid operation, which make the text no number.
inline long double checked(long double result, bool& failed)
{
    failed = failed || !std::isfinite(result);
    return result;
}

}  // namespace detail

inline Angle to_radians(std::string_view text, char separator)
{
    using detail::digit;
    const Angle no_number{Angle::Status::not_a_number, 0};
    std::size_t i = 0;
    const auto at = [&](std::size_t j) { return j < text.size() ? text[j] : '\0'; };

    // The text: spaces, a sign, the mantissa, an exponent, spaces.
    while (at(i) == ' ')
        ++i;
    const bool negative = at(i) == '-';
    if (at(i) == '+' || at(i) == '-')
        ++i;
    std::string mantissa_digits;
    std::int64_t fraction_digits = 0;
    bool separator_seen = false;
    for (; i < text.size(); ++i) {
        if (digit(text[i])) {
            mantissa_digits += text[i];
            fraction_digits += separator_seen;
        } else if (text[i] == separator && !separator_seen) {
            separator_seen = true;
        } else {
            break;
        }
    }
    if (mantissa_digits.empty() && !separator_seen)
        return no_number;
    std::int64_t exponent = 0;
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        const bool exponent_negative = at(i) == '-';
        if (at(i) == '+' || at(i) == '-')
            ++i;
        while (digit(at(i)) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        exponent = exponent_negative ? -exponent : exponent;
    }
    while (at(i) == ' ')
        ++i;
    if (i != text.size())
        return no_number;

    // The value.
    bool failed = false;
    long double value = 0;
    for (char d : mantissa_digits)
        value = detail::checked(detail::checked(value * 10, failed) + (d - '0'), failed);
    const std::int64_t n = exponent - fraction_digits;
    if (n != 0) {
        const std::int64_t k = n < 0 ? -n : n;
        // 10^(512·10) and beyond exceed the extended range: as a divisor
        // of a finite value, infinity gives the 0 that the true quotient
        // rounds to (it cannot be a factor: the exponent stops below 5000).
        const long double factors[3] = {
            geometry::powers_of_ten_1[k % 32], geometry::powers_of_ten_32[(k / 32) % 16],
            k / 512 < 10 ? geometry::powers_of_ten_512[k / 512] : std::numeric_limits<long double>::infinity()};
        for (int f = 0; f < 3; ++f) {
            if (f > 0 && factors[f] == 1)
                continue;
            value = n > 0 ? detail::checked(value * factors[f], failed) : value / factors[f];
            failed = failed || std::isnan(value);
        }
    }
    if (failed)
        return no_number;
    if (negative)
        value = -value;

    // Degrees to radians: π times the value, then divided by 180.
    constexpr long double pi = 0xC90FDAA22168C235p-62L;  // significand C90FDAA22168C235, exponent 1
    const long double product = value * pi;
    const long double quotient = product / 180;
    const double radians = static_cast<double>(quotient);
    if (std::isinf(radians))
        return {Angle::Status::overflow, 0};
    return {Angle::Status::ok, radians};
}

}  // namespace angle_reference
