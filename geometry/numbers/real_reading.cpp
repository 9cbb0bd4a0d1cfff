#include "geometry/numbers/real_reading.h"

#include "geometry/numbers/powers_of_ten.h"
#include "geometry/numbers/separators.h"

#include <cmath>
#include <cstdint>

namespace geometry {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Every mantissa digit, the point ignored, as one whole number built as
// value × 10 + digit, each operation rounded to extended precision.
//
// An extended value holds every integer below 2^64 exactly, so while the
// number stays below 2^64 neither operation rounds, and an integer gathers
// the same value. From the digit that would take it to 2^64 or beyond, the
// operations can round (twice per digit), so they go on in extended
// precision from the exact value reached.
class Mantissa {
public:
    void add(char c)
    {
        const auto digit = static_cast<unsigned>(c - '0');
        if (!extended_) {
            // Below floor((2^64 - 1) / 10), value × 10 + 9 < 2^64.
            if (exact_ < exact_limit) {
                exact_ = exact_ * 10 + digit;
                return;
            }
            extended_ = true;
            value_ = static_cast<long double>(exact_);
        }
        value_ = value_ * 10 + digit;
    }

    long double value() const { return extended_ ? value_ : static_cast<long double>(exact_); }

private:
    static constexpr std::uint64_t exact_limit = 1844674407370955161u;
    static_assert(exact_limit == UINT64_MAX / 10 && (exact_limit - 1) * 10 + 9 < UINT64_MAX);

    std::uint64_t exact_ = 0;
    long double value_ = 0;
    bool extended_ = false;
};

// The mantissa of a token of at most 19 characters: at most 19 digits, a
// number below 10^19 < 2^64, so every step is exact and no test is needed.
class ShortMantissa {
public:
    void add(char c) { exact_ = exact_ * 10 + static_cast<unsigned>(c - '0'); }
    long double value() const { return static_cast<long double>(exact_); }

private:
    std::uint64_t exact_ = 0;
};

template <typename Digits>
RealParse parse(std::string_view token)
{
    const char* p = token.data();
    const char* const end = p + token.size();

    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const body = p;

    Digits digits;
    // The scale is a signed 32-bit number that wraps on overflow.
    std::uint32_t fraction_digits = 0;
    const auto malformed = [&] {
        return RealParse{static_cast<double>(digits.value()), RealParse::Status::malformed};
    };

    for (; p != end && is_digit(*p); ++p)
        digits.add(*p);
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        for (; p != end && is_digit(*p); ++p)
            digits.add(*p);
        fraction_digits = static_cast<std::uint32_t>(p - fraction);
    }

    std::uint32_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponent_negative = *p == '-';
            ++p;
        }
        if (p == end || !is_digit(*p))
            return malformed();
        for (; p != end && is_digit(*p); ++p)
            exponent = exponent * 10 + static_cast<std::uint32_t>(*p - '0');
        if (exponent_negative)
            exponent = 0 - exponent;
    }
    if (p == body || p != end)
        return malformed();

    const long double whole = digits.value();
    const auto scale = static_cast<std::int32_t>(exponent - fraction_digits);
    const Scaled scaled = scale > -32 && scale < 32 ? scale_by_small_power_of_ten(whole, scale)
                                                    : scale_by_power_of_ten(whole, scale);
    const long double magnitude = negative ? -scaled.value : scaled.value;
    const double value = static_cast<double>(magnitude);
    // Rounding to double overflows only when a finite extended value becomes
    // infinite; an infinity from a scale of 5120 or more is a valid reading.
    if (std::isinf(whole) || scaled.overflow || (std::isinf(value) && !std::isinf(magnitude)))
        return {value, RealParse::Status::overflow};
    return {value, RealParse::Status::ok};
}

}  // namespace

RealParse parse_real(std::string_view token)
{
    return token.size() <= 19 ? parse<ShortMantissa>(token) : parse<Mantissa>(token);
}

PlainReal read_plain_real(const char* text, const char* end)
{
    const PlainRealDigits read = read_plain_real_digits(text, end);
    return {read.length, read.length != 0 ? plain_real_value(read) : 0};
}

}  // namespace geometry
