/*
 * Supplies input for tests of number reading and writing: fixed lists of awkward tokens and
 * values, and a Sampler that draws random ones. The samples carry no expected results. Where a
 * double has to come from decimal text, it is read through reference::parse_real. The Sampler
 * builds tokens piece by piece from shared helpers, then sometimes damages or cuts them, so valid
 * and malformed input come from the same path. Its draws all advance one random state, so adding,
 * removing or reordering a draw changes the samples that follow.
 */
#include "tests/geometry/number_samples.h"

#include "tests/reference/reference_numbers.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace number_samples {

namespace {

std::string printed(const char* format, double value)
{
    // Room for a double in the longest fixed format used here: -DBL_MAX in "%.17f" takes 328
    // characters, a sign, 309 digits, the point and 17 decimals.
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// value as the reference reads it from its decimal text.
double read(const std::string& text) { return reference::parse_real(text).value; }

}  // namespace

std::vector<std::string> hard_real_tokens()
{
    std::vector<std::string> tokens = {
        // Every shape of the syntax, and the malformed ones.
        "", "+", "-", ".", "-.", "+.", "e5", "E5", "-e5", ".e1", "-.e-1", "0", "-0", "+0", "00", "0.", ".0",
        "-0.000000", "1", "+1.5", "-1.5", "1.5e", "1e+", "1e-", "1.5.3", "1,5", "1d5", "1.5x", "x1", "-2.5e3x",
        "inf", "nan", "0x10", "1e1e1", "--1", "+-1", "1-", "1+", "1e+-1", " 1", "1 ", "1\x1a", "e", ".e",
        // Coordinates whose quotient lies near a tie of the double.
        "9.277698", "0.1234565", "-1.596321", "0.124619", "12.011", "30.9738", "15.999",
        // The mantissa around 2^64 = 18446744073709551616, where the
        // integer gives way to extended steps.
        "1844674407370955161", "1844674407370955162", "18446744073709551609", "18446744073709551610",
        "18446744073709551615", "18446744073709551616", "18446744073709551619", "18446744073709551620",
        "18446744073709551625", "184467440737095516150", "184467440737095516159", "9999999999999999999",
        "99999999999999999999", "999999999999999999999", "10000000000000000000", "1844674407370955161.5",
        "1844674407370955161.6", "0.18446744073709551616", "0.00000000000000000000018446744073709551617e20",
        "36893488147419103231", "36893488147419103233", "12345678901234567890123456789",
        // Just under powers of ten.
        "9.9999995", "9.99999949999", "0.99999995", "99999.9999995", "15.9999999999999999", "0.9999999999999999999",
        // The ends of the double range, and ties below its smallest value.
        "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "5e-324", "3e-324",
        "2.2250738585072014e-308", "2.2250738585072011e-308", "1.7976931348623157e308", "1.7976931348623158e308",
        "1.7976931348623159e308", "-1.7976931348623159e308", "1e308", "1e309", "1e-400", "1e400",
        // The ends of the extended range and of the scale.
        "1e4932", "1.18973149535723176502e4932", "1.19e4932", "1e4933", "2e4932", "1e4999", "1e5119", "1e5120",
        "0e5120", "0e6000", "-1e6000", "1e-5120", "1e-5119", "1e-4951", "1e-4950", "3.6e-4951", "1e-6000",
        "1e2147483647", "1e2147483648", "1e4294967295", "1e4294967296", "1e99999999999", "1e-2147483648",
        "1e-2147483649", "1.5e-2147483647", "0.000e2147483647",
        // 2^120 and its neighbours.
        "1329227995784915872903807060280344576", "1329227995784915872903807060280344575",
        "1.329227995784915872903807060280344576e36",
    };
    // 64 characters, the longest token a field holds, and longer.
    tokens.push_back("1" + std::string(63, '0'));
    // Also 64 characters, with its only nonzero digit last: the value is 1e-62, and dropping the
    // last character would make it 0.
    tokens.push_back("0." + std::string(61, '0') + "1");
    tokens.push_back("-" + std::string(63, '9'));
    tokens.push_back(std::string(64, '9'));
    tokens.push_back("." + std::string(63, '7'));
    // The exponent cancels the forty digits, so the value is 0.111... although the digits alone
    // pass 2^64.
    tokens.push_back(std::string(40, '1') + "e-40");
    tokens.push_back(std::string(5000, '9'));  // beyond the extended range
    // Just under 1e930: inside the extended range but far above the largest double, so the
    // overflow shows only on narrowing.
    tokens.push_back(std::string(4930, '9') + "e-4000");
    // The digits alone stand for 1e-5001, below the extended range, yet the exponent brings the
    // value back to 0.1.
    tokens.push_back("0." + std::string(5000, '0') + "1e5000");
    return tokens;
}

std::vector<double> hard_values()
{
    std::vector<double> values = {
        0.0, -0.0, 1, -1, 0.5, 1.5, 2.5, -2.5, 9.9999996, 9.9999995, 9.99999949999, 0.9999995, 0.9999996,
        0.0078125, -0.0078125, 0.00015, 0.0000005, -0.0000004, 0.1234565, 10, 16, 15.99999999999,
        std::nextafter(16.0, 0.0), 100, 128, 1e17, 1e18, 123456.5, 1234567890123.456789, 99999999999.9999999,
        1.5e40, 9.9996e40, 1.23456e41, 1.23496e41, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, DBL_MAX, -DBL_MAX,
        HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan(""), 0x1p120, std::nextafter(0x1p120, 0.0), 0x1p121,
        -0x1p118, 1e35, 9.99999999999e35, 1e36, 0x1p-18, 0x3p-18, 0.1,
    };
    // Around every power of ten and of two in the range.
    for (int k = -30; k <= 40; ++k) {
        // Read from text rather than computed with pow, whose rounding could miss the double
        // nearest to the power. The two neighbours below then differ from it by one step each.
        const double power = read("1e" + std::to_string(k));
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(std::nextafter(power, HUGE_VAL));
        // Rounding this to seven significant digits, or the next one to five, can carry through
        // every nine and lengthen the integer part.
        values.push_back(read("9.9999995e" + std::to_string(k)));
        values.push_back(read("9.99995e" + std::to_string(k)));
    }
    // Steps of 7 run from 2^-1074, the smallest subnormal, to 2^1019; ldexp makes each power
    // exact.
    for (int e = -1074; e <= 1023; e += 7)
        values.push_back(std::ldexp(1.0, e));
    // Ties at 6 places (multiples of 2^-7), at 4 (of 2^-5), at 17 (2^-20
    // and finer), beside larger integer parts.
    for (int j = 1; j < 300; j += 3) {
        // Odd j gives the tie: 1/128 is exactly 0.0078125, halfway between 0.007812 and 0.007813.
        values.push_back(j / 128.0);
        values.push_back(-j / 32.0);
        // j = 4 gives 2^-18 = 0.000003814697265625, whose 18th and last decimal is a 5, hence a
        // tie at 17 places.
        values.push_back(std::ldexp(j, -20));
        values.push_back(std::ldexp(2 * j + 1, -57));
        values.push_back(12 + j / 128.0);
        values.push_back(1000 + j / 32.0);
    }
    return values;
}

// Includes 2^32 and 2^64, which wrap to 0 in 32-bit and 64-bit arithmetic, so a parser must notice
// the overflow itself and not judge by the wrapped result. The last token is a digit outside
// ASCII.
std::vector<std::string> hard_integer_tokens()
{
    return {
        "", "+", "-", "0", "-0", "+0", "007", "3", "12", "-2", "2147483647", "2147483648", "-2147483648",
        "-2147483649", "+2147483647", "4294967296", "99999999999999999999", "18446744073709551616",
        "00000000000000000000000000000005", "-0000000000000000000000000000001", "$", "$0", "$10", "$FFFFFFFF",
        "$100000000", "$000000001", "$123456789", "x7fffffff", "X80000000", "0x", "0X", "0x10", "0X1f",
        "0x0000000000", "00x10", "-$10", "+0x10", "$10g", "3.0", "1x", "12 ", "x", "X", "0xg", "$-1", "1e5",
        "--1", "+-1", "٣",
    };
}

std::string Sampler::digits(int count)
{
    std::string text;
    // Drawn once per call, so a whole run keeps one shape; kinds 3 to 5 give random digits.
    const int kind = below(6);
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case 0: text += '9'; break;                                 // just under a power of ten
        case 1: text += i == 0 ? '1' : '0'; break;                  // a power of ten
        case 2: text += "18446744073709551616"[i % 20]; break;      // around 2^64
        default: text += static_cast<char>('0' + below(10)); break;
        }
    }
    // Overwriting one digit breaks the pattern at a random place. The count test comes first
    // because an empty run has no position to draw.
    if (count > 0 && below(8) == 0)
        text[static_cast<std::size_t>(below(count))] = static_cast<char>('0' + below(10));
    return text;
}

std::string Sampler::real_token()
{
    static const int lengths[] = {0, 1, 2, 3, 6, 7, 9, 17, 18, 19, 20, 21, 25, 40, 63};
    std::string token;
    if (const int sign = below(4); sign > 1)
        token += sign == 2 ? '-' : '+';
    // Two times in three the remainder by 4 keeps the integer part to at most 3 digits (18 becomes
    // 2); otherwise the remainder by 64 leaves the length as listed, up to 63.
    token += digits(lengths[below(15)] % (below(3) == 0 ? 64 : 4));
    if (below(3) != 0)
        token += '.' + digits(lengths[below(15)]);
    if (below(3) == 0) {
        token += below(2) ? 'e' : 'E';
        if (const int sign = below(3); sign > 0)
            token += sign == 1 ? '-' : '+';
        static const char* const exponents[] = {"0", "1", "17", "27", "31", "32", "308", "324", "4932", "4951",
                                                "5119", "5120", "2147483648", "4294967295", "4294967296"};
        // Half the exponents are listed edges, the rest 0 to 5999, which runs past the 5119 and
        // 5120 edges.
        token += below(2) ? exponents[below(15)] : std::to_string(below(6000));
    }
    // Now and then a character out of place, or a token cut short.
    if (below(10) == 0) {
        static const char stray[] = "+-.eE0x,d \x1a";
        // The added 1 lets the stray character land after the last one, and gives an empty token
        // its one valid position.
        const auto at = static_cast<std::size_t>(below(static_cast<int>(token.size()) + 1));
        // sizeof counts the terminating null, so 1 is taken off to keep it from being inserted.
        token.insert(at, 1, stray[below(static_cast<int>(sizeof stray) - 1)]);
    }
    if (below(10) == 0 && !token.empty())
        token.resize(static_cast<std::size_t>(below(static_cast<int>(token.size()))));
    if (token.size() > 64 && below(2))
        token.resize(64);
    return token;
}

// A small negative product can print as negative zero: -0.0001 in "%.3f" gives "-0.000".
std::string Sampler::coordinate_token()
{
    static const char* const formats[] = {"%.6f", "%.6f", "%.6f", "%.4f", "%.3f", "%.8f", "%.17f", "%.10e"};
    static const double ranges[] = {1, 10, 16, 30, 100, 1000};
    std::uniform_real_distribution<double> uniform(-1, 1);
    return printed(formats[below(8)], uniform(random_) * ranges[below(6)]);
}

double Sampler::value()
{
    switch (below(6)) {
    case 0: return std::bit_cast<double>(random_());  // any bits: NaN, subnormal, huge
    case 1: {
        static const std::vector<double> hard = hard_values();
        return hard[static_cast<std::size_t>(below(static_cast<int>(hard.size())))];
    }
    // The shift leaves at most 53 bits, which a double holds exactly; the scale then gives values
    // from 0 to below 2^199.
    case 2: return std::ldexp(static_cast<double>(random_() >> 11), below(400) - 200 - 53);
    // An integer under 2^20 divided by up to 2^23 is an exact short binary fraction, the kind that
    // can fall on a decimal tie. A zero times -1 gives -0.0.
    case 3: return std::ldexp(static_cast<double>(below(1 << 20)), -below(24)) * (below(2) ? 1 : -1);
    default: return coordinate();
    }
}

double Sampler::coordinate() { return read(coordinate_token()); }

int Sampler::width()
{
    static const int common[] = {0, 4, 12, 12, 12};
    // The other half ranges from -2 to 70, so negative widths and widths beyond 64 occur.
    return below(2) ? common[below(5)] : below(73) - 2;
}

int Sampler::decimals()
{
    static const int common[] = {4, 6, 6, 0, 17};
    // The other half ranges from -2 to 30, on both sides of the usual counts.
    return below(2) ? common[below(5)] : below(33) - 2;
}

std::string Sampler::integer_token()
{
    static const char* const prefixes[] = {"", "", "", "-", "+", "$", "x", "X", "0x", "0X", "-$", "+0x"};
    std::string token = prefixes[below(12)];
    // Decided from the prefix, so "-$" and "+0x" also get hexadecimal digits although a sign
    // before a prefix is malformed.
    const bool hexadecimal = token.find_first_of("$xX") != std::string::npos;
    token += std::string(static_cast<std::size_t>(below(3) == 0 ? below(25) : 0), '0');
    // Up to 11 digits, enough to pass both the eight significant hexadecimal digits and the ten
    // decimal digits of a 32-bit value.
    const int count = below(12);
    for (int i = 0; i < count; ++i)
        token += hexadecimal ? "0123456789abcdefABCDEF"[below(22)] : static_cast<char>('0' + below(10));
    if (below(10) == 0) {
        static const char stray[] = "+-.x$g9 ";
        const auto at = static_cast<std::size_t>(below(static_cast<int>(token.size()) + 1));
        token.insert(at, 1, stray[below(static_cast<int>(sizeof stray) - 1)]);
    }
    // Prefix, zeros, digits and stray can reach 39 characters; half of those over 32 are cut to
    // the length at which read_integer ends a token.
    if (token.size() > 32 && below(2))
        token.resize(32);
    return token;
}

std::int32_t Sampler::integer()
{
    switch (below(4)) {
    case 0: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
    case 1: return below(2001) - 1000;
    // Shifting while unsigned fills with zeros, so magnitudes of every bit length turn up: a shift
    // of 31 leaves 0 or 1, and only a shift of 0 can give a negative.
    case 2: return static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()) >> below(32));
    // Both offsets point inward, at most 9 from either limit, so neither sum overflows.
    default: return below(2) ? INT32_MIN + below(10) : INT32_MAX - below(10);
    }
}

}  // namespace number_samples
