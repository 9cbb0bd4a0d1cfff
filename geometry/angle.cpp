#include "geometry/angle.h"

#include "geometry/numbers/powers_of_ten.h"
#include "platform/errors.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace geometry {

namespace {

// π as the extended constant: significand C90FDAA22168C235, binary
// exponent 1 (3.14159265358979323851...).
constexpr long double pi = 0xC90FDAA22168C235p-62L;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The degrees in the text, or nothing when the text is no number or its
// value leaves the extended range.
std::optional<long double> degrees_in(std::string_view text, char separator)
{
    std::size_t i = 0;
    const auto at = [&](std::size_t j) { return j < text.size() ? text[j] : '\0'; };
    const auto skip_spaces = [&] {
        while (at(i) == ' ')
            ++i;
    };

    skip_spaces();
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }

    long double value = 0.0L;
    std::int64_t fraction_digits = 0;
    const std::size_t mantissa = i;
    for (; is_digit(at(i)); ++i)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == separator) {
        ++i;
        for (; is_digit(at(i)); ++i, ++fraction_digits)
            value = value * 10 + (text[i] - '0');
    }
    if (i == mantissa)  // a lone separator is a mantissa: zero
        return std::nullopt;
    if (std::isinf(value))  // thousands of digits
        return std::nullopt;

    std::int64_t exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool exponent_negative = false;
        if (at(i) == '+' || at(i) == '-') {
            exponent_negative = at(i) == '-';
            ++i;
        }
        // The digit that takes the exponent to 500 or more is the last one
        // read; a further digit is left over.
        for (; is_digit(at(i)) && exponent < 500; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (exponent_negative)
            exponent = -exponent;
    }
    skip_spaces();
    if (i != text.size())
        return std::nullopt;

    const Scaled scaled = scale_by_power_of_ten(value, exponent - fraction_digits);
    if (scaled.overflow || std::isinf(scaled.value))
        return std::nullopt;
    return negative ? -scaled.value : scaled.value;
}

}  // namespace

double angle_to_radians(std::string_view text, char decimal_symbol)
{
    const std::optional<long double> degrees = degrees_in(text, decimal_symbol);
    if (!degrees)
        throw platform::Error("'" + std::string(text) + "' is not a valid floating point value");
    // Multiplication first, then the division, each rounded to extended.
    const long double radians = *degrees * pi / 180;
    const double angle = static_cast<double>(radians);
    if (std::isinf(angle))
        throw platform::Error("Floating point overflow");
    return angle;
}

}  // namespace geometry
