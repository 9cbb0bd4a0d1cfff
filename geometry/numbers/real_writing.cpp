#include "geometry/numbers/real_writing.h"

#include "geometry/numbers/decimal_digits.h"
#include "geometry/numbers/powers_of_ten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace geometry {

namespace {

// The steps, for a finite value: m = |value| is brought into [1, 16) by
// powers of ten, k counting them (see write_real). The digits of m are the
// integer t = m × 10^17, rounded to extended precision (10^17 is exact),
// then to an integer, ties to even both times: t < 1.6 × 10^18, and
// t >= 10^18 is the "extra" leading digit. The text shows t's first
// `places` digits after the extra one (the units digit being the first),
// rounded half up there.

// x rounded to an integer, ties to even, for 0 <= x < 2^63: the x87
// store in the default rounding mode (an inline instruction with
// -fno-math-errno, no switch of the rounding mode).
std::uint64_t round_to_integer(long double x)
{
    return static_cast<std::uint64_t>(std::llrint(x));
}

// The e of 2^e <= x < 2^(e+1), as ilogb gives it, for a normal x, read from
// the bits: the biased exponent field.
int binary_exponent(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int>(bits >> 52 & 0x7FF) - 1023;
}

int binary_exponent(long double x)
{
    std::uint16_t sign_and_exponent;
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&x) + 8, sizeof sign_and_exponent);
    return (sign_and_exponent & 0x7FFF) - 16383;
}

// m ÷ 10^n, as scale_by_power_of_ten(m, -n) gives it.
long double divide_by_power_of_ten(long double m, int n)
{
    return n < 32 ? scale_by_small_power_of_ten(m, -n).value : scale_by_power_of_ten(m, -n).value;
}

// The rounding half up at `places` raises that digit by one, carrying to
// the left, when the digit after it is 5 or more, and shows nothing after
// it. Adding 5 to the digit after it does just that: it carries into the
// shown digits exactly when that digit is 5 or more (with t = q ×
// 10^(18 - places) + r, when r >= 5 × 10^(17 - places)), and changes no
// shown digit otherwise. So the shown digits are those of
// (t + 5 × 10^(17 - places)) div 10^(18 - places), the extra digit present
// when that is 10^places or more. From 18 places on nothing is rounded and
// t is whole.
std::uint64_t rounded(std::uint64_t t, int places)
{
    if (places >= 18)
        return t;
    return divide_by_ten_to(t + 5 * ten_to[17 - places], 18 - places);
}

// ---- values below 2^7
//
// There the steps bring m into [1, 16) in at most one division: e <= 6,
// so n = 19728·e div 65536 is 1 for e from 4 to 6 (m from 16 to 128), after
// which m ÷ 10 < 12.8 ends the loop, and 0 below. So k is 0 or 1, and with
// k and the decimals D known in advance, every division of the digits is by
// a constant. The integer part is at most 16 for k = 0 (t < 1.6 × 10^18,
// plus at most 5 × 10^16 for the rounding) and 128 for k = 1 (m ÷ 10 <
// 12.8, t < 1.28 × 10^18, plus at most 5 × 10^15).

// The digits of 0 to 199, from the first of 4 characters: an integer part
// is stored whole whatever its length, and the characters after it are
// written over.
struct SmallNumbers {
    char text[200][4];
};
constexpr SmallNumbers small_numbers = [] {
    SmallNumbers numbers{};
    for (int i = 0; i < 200; ++i) {
        char* p = numbers.text[i];
        if (i >= 100)
            *p++ = static_cast<char>('0' + i / 100);
        if (i >= 10)
            *p++ = static_cast<char>('0' + i / 10 % 10);
        *p = static_cast<char>('0' + i % 10);
    }
    return numbers;
}();

template <int D, int K>
char* write_small(char* p, std::uint64_t t, bool negative, int width)
{
    constexpr int places = K + 1 + D;
    static_assert(places < 18);
    // As rounded(), the division left to the digits below.
    const std::uint64_t u = t + 5 * ten_to[17 - places];
    const bool extra = u >= ten_to[18];
    const int integer_digits = extra + K + 1;
    p = write_blanks(p, std::max(width - (negative + integer_digits + (D > 0 ? 1 + D : 0)), 0));
    *p = '-';  // the digits overwrite it when there is no sign
    p += negative;
    std::memcpy(p, small_numbers.text[u / ten_to[17 - K]], 4);
    p += integer_digits;
    if constexpr (D > 0) {
        *p++ = '.';
        p = write_digits<D>(p, u / ten_to[18 - places] % ten_to[D]);
    }
    return p;
}

template <int D>
char* write_small_value(char* out, double value, int k, bool negative, int width)
{
    const long double m = static_cast<long double>(std::fabs(value));
    if (k == 0)
        return write_small<D, 0>(out, round_to_integer(times_exact_power_of_ten(m, 17)), negative, width);
    return write_small<D, 1>(out, round_to_integer(times_exact_power_of_ten(divided_by_exact_power_of_ten(m, 1), 17)),
                             negative, width);
}

// Up to 15 decimals (so that k + 1 + D stays below 18 places), a table of
// write_small_value<D>: one call, with the decimals a constant inside.
constexpr int small_max_decimals = 15;
using SmallWriter = char* (*)(char*, double, int, bool, int);
template <int... D>
constexpr std::array<SmallWriter, sizeof...(D)> small_writers_for(std::integer_sequence<int, D...>)
{
    return {&write_small_value<D>...};
}
constexpr auto small_writers = small_writers_for(std::make_integer_sequence<int, small_max_decimals + 1>{});

// ----

// "+Inf", "-Inf" or "Nan", right-aligned.
char* write_special(char* p, double value, int width)
{
    const std::string_view special = std::isnan(value) ? "Nan" : value > 0 ? "+Inf" : "-Inf";
    p = write_blanks(p, std::max(width - static_cast<int>(special.size()), 0));
    return std::copy(special.begin(), special.end(), p);
}

// The digits of a finite value: t of m = |value| brought into [1, 16) by k
// powers of ten. Take e with 2^e <= m < 2^(e+1) and n = 19728·e div 65536,
// divide by 10^n and repeat until n is 0, starting from m >= 10. n is 0
// exactly when e <= 3 (19728·4 >= 65536 > 19728·3), that is when m < 16,
// which is the test made here. 19728/65536 is just below log10(2), so 10^n
// never exceeds 2^e <= m, and m stays normal, its exponent field being e.
struct Digits {
    std::uint64_t t;
    int k;
};

Digits digits_of(double value)
{
    long double m = std::fabs(static_cast<long double>(value));
    int k = 0;
    if (m >= 16) {
        int e = binary_exponent(value);
        for (;;) {
            const int n = 19728 * e / 65536;
            k += n;
            m = divide_by_power_of_ten(m, n);
            if (m < 16)
                break;
            e = binary_exponent(m);
        }
    }
    return {round_to_integer(times_exact_power_of_ten(m, 17)), k};
}

// k + 1 integer digits after the extra one, then d decimals, for k <= 35.
// Digits are written with zeros in front to their full count, as the steps
// show them even where the divisions left m a little below 1.
char* write_positional(char* p, Digits digits, bool negative, int width, int d)
{
    const auto [t, k] = digits;
    const int places = k + 1 + d;
    const std::uint64_t shown = rounded(t, places);
    const bool extra = shown >= ten_to[std::min(places, 18)];
    const int integer_digits = extra + k + 1;
    p = write_blanks(p, std::max(width - (negative + integer_digits + (d > 0 ? 1 + d : 0)), 0));
    if (negative)
        *p++ = '-';
    if (places < 18) {
        const std::uint64_t integer = divide_by_ten_to(shown, d);
        p = write_digits(p, integer, integer_digits);
        if (d > 0) {
            *p++ = '.';
            p = write_digits(p, shown - integer * ten_to[d], d);
        }
        return p;
    }
    // All 18 digits of t (19 with the extra one), then zeros.
    char all[FieldText::capacity];
    const int whole = 18 + extra;
    write_digits(all, t, whole);
    std::memset(all + whole, '0', static_cast<std::size_t>(extra + places - whole));
    p = std::copy_n(all, integer_digits, p);
    if (d > 0) {
        *p++ = '.';
        p = std::copy_n(all + integer_digits, d, p);
    }
    return p;
}

// From 2^120 on (k > 35): one digit, a point, shown - 1 digits and the
// exponent. With the extra digit in front, the digit rounded is the one
// after the last shown, so the last shown is cut rather than rounded. A
// double's exponent has at most three digits, shown as four.
char* write_exponent_form(char* p, Digits digits, bool negative, int width)
{
    const int places = std::clamp(width - 8, 2, 18);
    const std::uint64_t shown = rounded(digits.t, places);
    const bool extra = shown >= ten_to[places];
    char all[20];
    write_digits(all, shown, places + extra);
    p = write_blanks(p, std::max(width - (places + 8), 0));
    *p++ = negative ? '-' : ' ';
    *p++ = all[0];
    *p++ = '.';
    p = std::copy_n(all + 1, places - 1, p);
    *p++ = 'E';
    *p++ = '+';  // k > 35 here
    return write_digits(p, static_cast<std::uint64_t>(digits.k + extra), 4);
}

// Writes the field with `d` decimals, 0 to max_decimals, at `out`, which has
// room for FieldText::capacity characters; returns the end.
char* write_real(char* out, double value, int width, int d)
{
    const bool negative = std::signbit(value);
    // Infinities and NaN have an exponent field of 2047, e = 1024.
    if (const int e = binary_exponent(value); e < 7 && d <= small_max_decimals)
        return small_writers[static_cast<std::size_t>(d)](out, value, e >= 4, negative, width);
    if (std::isnan(value) || std::isinf(value))
        return write_special(out, value, width);
    const Digits digits = digits_of(value);
    if (digits.k <= 35)
        return write_positional(out, digits, negative, width, d);
    return write_exponent_form(out, digits, negative, width);
}

}  // namespace

char* format_real_into(char* out, double value, int width, int decimals)
{
    return write_real(out, value, std::min(width, FieldText::capacity), std::clamp(decimals, 0, max_decimals));
}

template <int Width, int Decimals>
char* format_real_into(char* out, double value)
{
    static_assert(Width <= FieldText::capacity && Decimals <= small_max_decimals);
    if (const int e = binary_exponent(value); e < 7)
        return write_small_value<Decimals>(out, value, e >= 4, std::signbit(value), Width);
    return write_real(out, value, Width, Decimals);
}

template char* format_real_into<12, 6>(char* out, double value);
template char* format_real_into<12, 4>(char* out, double value);

FieldText format_real(double value, int width, int decimals)
{
    FieldText text;
    text.size = static_cast<std::size_t>(format_real_into(text.chars, value, width, decimals) - text.chars);
    return text;
}

}  // namespace geometry
