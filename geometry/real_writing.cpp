#include "geometry/real_writing.h"

#include "geometry/powers_of_ten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace geometry {

namespace {

void append_right_aligned(std::string& out, std::string_view text, int width)
{
    if (width > static_cast<int>(text.size()))
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

// x rounded to an integer, ties to even, for 0 <= x < 2^63: the x87
// store in the default rounding mode (an inline instruction with
// -fno-math-errno, no switch of the rounding mode).
std::uint64_t round_to_integer(long double x)
{
    return static_cast<std::uint64_t>(std::llrint(x));
}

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
        // Three 6-digit groups, two digits at a time: few divisions.
        const std::uint32_t groups[3] = {static_cast<std::uint32_t>(t / 1'000'000'000'000),
                                         static_cast<std::uint32_t>(t / 1'000'000 % 1'000'000),
                                         static_cast<std::uint32_t>(t % 1'000'000)};
        char* slot = slots_.data() + 1;
        for (std::uint32_t group : groups) {
            for (std::uint32_t divisor : {10'000u, 100u, 1u}) {
                const std::uint32_t pair = group / divisor % 100;
                *slot++ = static_cast<char>('0' + pair / 10);
                *slot++ = static_cast<char>('0' + pair % 10);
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

}  // namespace

void append_real(std::string& out, double value, int width, int decimals)
{
    if (std::isnan(value))
        return append_right_aligned(out, "Nan", width);
    if (std::isinf(value))
        return append_right_aligned(out, value > 0 ? "+Inf" : "-Inf", width);

    const bool negative = std::signbit(value);
    const int d = std::max(decimals, 0);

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

    std::string text;
    if (k <= 35) {
        // Written straight into `out`: its length is known before the digits.
        Digits digits(m);
        digits.round_at(k + 1 + d);
        const int length = negative + digits.extra() + (k + 1) + (d > 0 ? 1 + d : 0);
        const int padding = std::max(width - length, 0);
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(padding + length), ' ');
        char* p = out.data() + start + padding;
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
        return;
    } else {
        // From 2^120 on: one digit, a point, p - 1 digits and the exponent.
        // With the extra digit in front, the digit rounded is the one after
        // the last shown, so the last shown is cut rather than rounded.
        const int p = std::clamp(width - 8, 2, 18);
        Digits digits(m);
        digits.round_at(p);
        const int first = digits.extra() ? 0 : 1;
        text.assign(1, negative ? '-' : ' ');
        text += digits[first];
        text += '.';
        for (int place = first + 1; place <= first + p - 1; ++place)
            text += digits[place];
        const int exponent = digits.extra() ? k + 1 : k;
        std::string exponent_digits = std::to_string(exponent);
        exponent_digits.insert(0, 4 - std::min<std::size_t>(4, exponent_digits.size()), '0');
        text += 'E';
        text += '+';  // k > 35 here
        text += exponent_digits;
    }
    append_right_aligned(out, text, width);
}

}  // namespace geometry
