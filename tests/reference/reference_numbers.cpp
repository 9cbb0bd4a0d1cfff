#include "tests/reference/reference_numbers.h"

#include "geometry/numbers/real_writing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace reference {

using geometry::FieldText;
using geometry::max_decimals;
using geometry::powers_of_ten_1;
using geometry::RealParse;
using geometry::scale_by_power_of_ten;
using geometry::Scaled;

// ---- reading reals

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

    // Every mantissa digit, the point ignored, as one whole number, one
    // rounded extended step after another.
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

// ---- writing reals

namespace {

// x rounded to an integer, ties to even, for 0 <= x < 2^63: the x87
// store in the default rounding mode (an inline instruction with
// -fno-math-errno, no switch of the rounding mode).
std::uint64_t round_to_integer(long double x)
{
    return static_cast<std::uint64_t>(std::llrint(x));
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The significant digits of m in [0, 16): slot 0 holds the tens digit, '0'
// or '1' (the "extra" digit), slots 1..18 the units and the first 17
// decimals. A digit asked for beyond slot 18 is '0'.
class Digits {
public:
    explicit Digits(long double m)
    {
        // 10^17 is exact; the product is rounded to extended, then to an
        // integer, ties to even both times.
        std::uint64_t t = round_to_integer(m * powers_of_ten_1[17]);
        constexpr std::uint64_t ten_to_18 = 1'000'000'000'000'000'000;
        slots_[0] = '0';
        if (t >= ten_to_18) {
            slots_[0] = '1';
            t -= ten_to_18;
        }
        // Two digits per table lookup, from three 6-digit groups.
        const std::uint32_t groups[3] = {static_cast<std::uint32_t>(t / 1'000'000'000'000),
                                         static_cast<std::uint32_t>(t / 1'000'000 % 1'000'000),
                                         static_cast<std::uint32_t>(t % 1'000'000)};
        char* slot = slots_.data() + 1;
        for (std::uint32_t group : groups) {
            const std::uint32_t pairs[3] = {group / 10'000, group / 100 % 100, group % 100};
            for (std::uint32_t pair : pairs) {
                std::memcpy(slot, digit_pairs + 2 * pair, 2);
                slot += 2;
            }
        }
    }

    bool extra() const { return slots_[0] != '0'; }

    // Digit `place` is the place-th digit from the units (1); it is
    // rounded half up from the digit after it, carrying to the left.
    void round_at(int place)
    {
        if (place >= 18 || slots_[static_cast<std::size_t>(place) + 1] < '5')
            return;
        for (std::size_t i = static_cast<std::size_t>(place);; --i) {
            if (slots_[i] != '9' || i == 0) {
                ++slots_[i];
                return;
            }
            slots_[i] = '0';
        }
    }

    char operator[](int place) const
    {
        return place <= 18 ? slots_[static_cast<std::size_t>(place)] : '0';
    }

private:
    std::array<char, 19> slots_{};
};

// Writes the field with `d` decimals, 0 to max_decimals, at `out`, which has
// room for it; returns the end.
char* write_real(char* out, double value, int width, int d)
{
    char* p = out;
    const auto pad_to = [&](int length) {
        if (width > length) {
            std::memset(p, ' ', static_cast<std::size_t>(width - length));
            p += width - length;
        }
    };
    if (std::isnan(value) || std::isinf(value)) {
        const std::string_view special = std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf";
        pad_to(static_cast<int>(special.size()));
        return std::copy(special.begin(), special.end(), p);
    }

    const bool negative = std::signbit(value);

    // Bring m into [1, 16) by powers of ten, k counting them. 19728/65536
    // is just below log10(2), so 10^n never exceeds 2^e <= m.
    long double m = std::fabs(static_cast<long double>(value));
    int k = 0;
    if (m >= 10) {
        for (;;) {
            const int e = std::ilogb(m);
            const int n = 19728 * e / 65536;
            if (n == 0)
                break;
            k += n;
            m = scale_by_power_of_ten(m, -n).value;
        }
    }

    if (k <= 35) {
        Digits digits(m);
        digits.round_at(k + 1 + d);
        pad_to(negative + digits.extra() + (k + 1) + (d > 0 ? 1 + d : 0));
        if (negative)
            *p++ = '-';
        if (digits.extra())
            *p++ = digits[0];
        for (int place = 1; place <= k + 1; ++place)
            *p++ = digits[place];
        if (d > 0) {
            *p++ = '.';
            for (int place = k + 2; place <= k + 1 + d; ++place)
                *p++ = digits[place];
        }
        return p;
    }

    // From 2^120 on: one digit, a point, shown - 1 digits and the exponent.
    // With the extra digit in front, the digit rounded is the one after the
    // last shown, so the last shown is cut rather than rounded. A double's
    // exponent has at most three digits, shown as four.
    const int shown = std::clamp(width - 8, 2, 18);
    Digits digits(m);
    digits.round_at(shown);
    const int first = digits.extra() ? 0 : 1;
    const int exponent = digits.extra() ? k + 1 : k;
    pad_to(shown + 8);
    *p++ = negative ? '-' : ' ';
    *p++ = digits[first];
    *p++ = '.';
    for (int place = first + 1; place <= first + shown - 1; ++place)
        *p++ = digits[place];
    *p++ = 'E';
    *p++ = '+';  // k > 35 here
    for (int divisor : {1000, 100, 10, 1})
        *p++ = static_cast<char>('0' + exponent / divisor % 10);
    return p;
}

}  // namespace

FieldText format_real(double value, int width, int decimals)
{
    FieldText text;
    const char* end = write_real(text.chars, value, std::min(width, FieldText::capacity),
                                 std::clamp(decimals, 0, max_decimals));
    text.size = static_cast<std::size_t>(end - text.chars);
    return text;
}

// ---- writing integers

FieldText format_integer(std::int32_t value, int width)
{
    // Digits from the right into a buffer wide enough for -2147483648.
    char digits[11];
    char* first = digits + sizeof digits;
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = '-';
    const auto length = static_cast<int>(digits + sizeof digits - first);
    const int padding = std::clamp(width, length, FieldText::capacity) - length;
    FieldText text;
    std::memset(text.chars, ' ', static_cast<std::size_t>(padding));
    std::memcpy(text.chars + padding, first, static_cast<std::size_t>(length));
    text.size = static_cast<std::size_t>(padding + length);
    return text;
}

}  // namespace reference
