// The fast number conversions of geometry/ against the plain extended
// steps kept in reference_numbers.cpp: reals read bit for bit (the double,
// the status, the value of a malformed token), fields written byte for byte,
// on chosen hard cases and on many random ones of every shape.

#include "geometry/integer_field.h"
#include "geometry/real_reading.h"
#include "geometry/real_writing.h"
#include "tests/geometry/number_samples.h"
#include "tests/geometry/reference_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using geometry::RealParse;
using number_samples::Sampler;

::testing::AssertionResult same_reading(const std::string& token)
{
    const RealParse fast = geometry::parse_real(token);
    const RealParse expected = reference::parse_real(token);
    const auto fast_bits = std::bit_cast<std::uint64_t>(fast.value);
    const auto expected_bits = std::bit_cast<std::uint64_t>(expected.value);
    if (fast.status == expected.status && fast_bits == expected_bits)
        return ::testing::AssertionSuccess();
    char text[200];
    std::snprintf(text, sizeof text, "\"%.80s\": %a (status %d), reference %a (status %d)", token.c_str(),
                  fast.value, static_cast<int>(fast.status), expected.value, static_cast<int>(expected.status));
    return ::testing::AssertionFailure() << text;
}

::testing::AssertionResult same_real_field(double value, int width, int decimals)
{
    const auto fast = geometry::format_real(value, width, decimals);
    const auto expected = reference::format_real(value, width, decimals);
    if (fast.view() == expected.view())
        return ::testing::AssertionSuccess();
    char text[100];
    std::snprintf(text, sizeof text, "%a in %d with %d: ", value, width, decimals);
    return ::testing::AssertionFailure() << text << '"' << fast.view() << "\", reference \"" << expected.view()
                                         << '"';
}

::testing::AssertionResult same_integer(const std::string& token)
{
    const geometry::IntegerParse fast = geometry::parse_integer(token);
    const geometry::IntegerParse expected = reference::parse_integer(token);
    if (fast.ok == expected.ok && fast.value == expected.value)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << token << "\": " << fast.value << (fast.ok ? "" : " malformed")
                                         << ", reference " << expected.value << (expected.ok ? "" : " malformed");
}

::testing::AssertionResult same_integer_field(std::int32_t value, int width)
{
    const auto fast = geometry::format_integer(value, width);
    const auto expected = reference::format_integer(value, width);
    if (fast.view() == expected.view())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << value << " in " << width << ": \"" << fast.view() << "\", reference \""
                                         << expected.view() << '"';
}

// Random cases stop at the first few differences: one is enough to see.
template <typename Check>
void expect_for_all(int count, Check check)
{
    int failures = 0;
    for (int i = 0; i < count && failures < 5; ++i) {
        if (const ::testing::AssertionResult result = check(); !result) {
            ADD_FAILURE() << result.message();
            ++failures;
        }
    }
}

// Both results must agree.
::testing::AssertionResult both(::testing::AssertionResult first, ::testing::AssertionResult second)
{
    return first ? second : first;
}

TEST(RealReadingAgainstReference, HardTokens)
{
    for (const std::string& token : number_samples::hard_real_tokens())
        EXPECT_TRUE(same_reading(token));
}

TEST(RealReadingAgainstReference, RandomTokensOfEveryShape)
{
    Sampler sample(1);
    expect_for_all(300000, [&] { return same_reading(sample.real_token()); });
}

TEST(RealReadingAgainstReference, RandomCoordinates)
{
    Sampler sample(2);
    expect_for_all(300000, [&] { return same_reading(sample.coordinate_token()); });
}

// The one-pass reading of the common tokens where they stand in a block:
// the token (up to its first separator) and its reading as the reference
// reads it, or no reading at all. `end` is the end of the block's data,
// where the text file keeps a Ctrl-Z.
::testing::AssertionResult same_plain_reading(const std::string& text, std::size_t end)
{
    std::string block = text.substr(0, end) + '\x1a';
    const geometry::PlainReal plain = geometry::read_plain_real(block.data(), block.data() + end);
    if (plain.length == 0)
        return ::testing::AssertionSuccess();
    const std::size_t token_end = std::min(block.find_first_of(std::string("\0 \t\r\n\x1a", 6)), end);
    const std::string token = block.substr(0, token_end);
    const RealParse expected = reference::parse_real(token);
    if (plain.length == token_end && token_end < end && expected.status == RealParse::Status::ok
        && std::bit_cast<std::uint64_t>(plain.value) == std::bit_cast<std::uint64_t>(expected.value))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text << "\" up to " << end << ": length " << plain.length
                                         << ", value " << plain.value << "; reference \"" << token << "\" "
                                         << expected.value;
}

::testing::AssertionResult same_plain_integer(const std::string& text, std::size_t end)
{
    std::string block = text.substr(0, end) + '\x1a';
    const geometry::PlainInteger plain = geometry::read_plain_integer(block.data(), block.data() + end);
    if (plain.length == 0)
        return ::testing::AssertionSuccess();
    const std::size_t token_end = std::min(block.find_first_of(std::string("\0 \t\r\n\x1a", 6)), end);
    const std::string token = block.substr(0, token_end);
    const geometry::IntegerParse expected = reference::parse_integer(token);
    if (plain.length == token_end && token_end < end && expected.ok && plain.value == expected.value)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text << "\" up to " << end << ": length " << plain.length
                                         << ", value " << plain.value << "; reference \"" << token << "\" "
                                         << expected.value;
}

// Each token followed by a separator, with the block's end after it, on
// it, or inside the token.
TEST(PlainTokensAgainstReference, ReadWhereTheyStand)
{
    Sampler sample(6);
    const char separators[] = {' ', '\t', '\n', '\r', '\0', '\x1a', '\x7f', '\x80', 'x'};
    expect_for_all(300000, [&] {
        std::string token = sample.real_token();
        if (sample.integer() % 3 == 0)
            token = sample.coordinate_token();
        const std::string text = token + separators[static_cast<std::uint32_t>(sample.integer()) % 9] + "5";
        const std::size_t end = static_cast<std::uint32_t>(sample.integer()) % 4 == 0
                                    ? static_cast<std::uint32_t>(sample.integer()) % (text.size() + 1)
                                    : text.size();
        return both(same_plain_reading(text, end), same_plain_integer(sample.integer_token() + text, end));
    });
    for (const std::string& token : number_samples::hard_real_tokens()) {
        EXPECT_TRUE(same_plain_reading(token + " ", token.size() + 1));
        EXPECT_TRUE(same_plain_reading(token, token.size()));
    }
    for (const std::string& token : number_samples::hard_integer_tokens())
        EXPECT_TRUE(same_plain_integer(token + "\r\n", token.size() + 2));
}

// The common shapes are read there: only the others go the long way.
TEST(PlainTokensAgainstReference, CoverTheCommonShapes)
{
    const char* const reals[] = {"-1.596321", "12.0110", "0", "-0", "+5.", ".5", "1234567890123456789"};
    for (const char* token : reals) {
        const std::string block = std::string(token) + " \x1a";
        EXPECT_EQ(geometry::read_plain_real(block.data(), block.data() + block.size() - 1).length,
                  std::strlen(token))
            << token;
    }
    const char* const integers[] = {"0", "7", "123456789"};
    for (const char* token : integers) {
        const std::string block = std::string(token) + "\t\x1a";
        EXPECT_EQ(geometry::read_plain_integer(block.data(), block.data() + block.size() - 1).length,
                  std::strlen(token))
            << token;
    }
}

TEST(RealWritingAgainstReference, HardValues)
{
    for (double value : number_samples::hard_values()) {
        for (auto [width, decimals] : {std::pair{12, 6}, {12, 4}, {0, 0}, {4, 0}, {0, 17}, {20, 6}, {8, 6},
                                       {40, 4}, {64, 25}, {70, 30}, {0, -1}, {-3, 2}, {10, 3}})
            EXPECT_TRUE(same_real_field(value, width, decimals));
    }
}

TEST(RealWritingAgainstReference, RandomValuesWidthsAndDecimals)
{
    Sampler sample(3);
    expect_for_all(300000, [&] {
        return same_real_field(sample.value(), sample.width(), sample.decimals());
    });
}

TEST(RealWritingAgainstReference, RandomCoordinatesAsAtomLinesWriteThem)
{
    Sampler sample(4);
    expect_for_all(300000, [&] {
        const double value = sample.coordinate();
        return both(same_real_field(value, 12, 6), same_real_field(value, 12, 4));
    });
}

TEST(IntegersAgainstReference, HardTokensAndValues)
{
    for (const std::string& token : number_samples::hard_integer_tokens())
        EXPECT_TRUE(same_integer(token));
    for (std::int32_t value : {0, 1, -1, 9, 10, -10, 99, 100, 999, 1000, -1000, 9999, 10000, 2147483647,
                               -2147483647 - 1, 1000000000, 999999999, -999999999})
        for (int width : {-1, 0, 1, 4, 11, 12, 64, 65, 100})
            EXPECT_TRUE(same_integer_field(value, width));
}

TEST(IntegersAgainstReference, RandomTokensAndValues)
{
    Sampler sample(5);
    expect_for_all(300000, [&] {
        return both(same_integer(sample.integer_token()), same_integer_field(sample.integer(), sample.width()));
    });
}

// Where the described steps and a correctly rounded conversion part: the
// reading divides in extended precision, then rounds to 64 bits (twice
// rounded); the writing rounds to 17 places, ties to even, then half up.
// The compiler's literals and printf are correctly rounded.
TEST(KnownDifferencesFromCorrectRounding, Reading)
{
    struct Row {
        const char* token;
        double here;
        double correctly_rounded;
    };
    const Row rows[] = {
        // Six decimals: the extended quotient lies just beside a tie of
        // the double and is rounded to it first.
        {"9.277698", 0x1.28e2e6ea85448p+3, 0x1.28e2e6ea85447p+3},
        {"0.022454", 0x1.6fe2e6ea85448p-6, 0x1.6fe2e6ea85447p-6},
        {"3.297763", 0x1.a61d19157abb8p+1, 0x1.a61d19157abb9p+1},
        {"28.849634", 0x1.cd9819d2391d6p+4, 0x1.cd9819d2391d5p+4},
        // 10^126 = 10^30 · 10^96, each power and the product rounded.
        {"1e126", 0x1.7a2ecc414a04p+418, 0x1.7a2ecc414a03fp+418},
        // Past 2^64 the digits are gathered with rounding: the last 1 is
        // lost, and the tie goes to even.
        {"9007199254740993.0000000000001", 0x1p+53, 0x1.0000000000001p+53},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(geometry::parse_real(row.token).value, row.here) << row.token;
        EXPECT_EQ(reference::parse_real(row.token).value, row.here) << row.token;
    }
    // The compiler reads the same texts correctly rounded.
    EXPECT_EQ(rows[0].correctly_rounded, 9.277698);
    EXPECT_EQ(rows[4].correctly_rounded, 1e126);
    EXPECT_EQ(rows[5].correctly_rounded, 9007199254740993.0000000000001);
}

TEST(KnownDifferencesFromCorrectRounding, Writing)
{
    struct Row {
        double value;
        int decimals;
        const char* here;
        const char* printf;
    };
    const Row rows[] = {
        // Held a little below the decimal shown, ...4999999999999996 at
        // 17 places rounds to ...5000000, then half up.
        {0.1234565, 6, "0.123457", "0.123456"},
        {1.4924925, 6, "1.492493", "1.492492"},
        {-1.9447565, 6, "-1.944757", "-1.944756"},
        // Exactly halfway: half up here, to even in printf.
        {0.0078125, 6, "0.007813", "0.007812"},
        {2.5, 0, "3", "2"},
        {0.03125, 4, "0.0313", "0.0312"},
        // 18 digits, then zeros: the 19th is not rounded in.
        {1234567890123.456789, 6, "1234567890123.456790", "1234567890123.456787"},
    };
    for (const Row& row : rows) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.*f", row.decimals, row.value);
        EXPECT_EQ(geometry::format_real(row.value, 0, row.decimals).view(), row.here);
        EXPECT_EQ(reference::format_real(row.value, 0, row.decimals).view(), row.here);
        EXPECT_STREQ(printed, row.printf);
    }
}

}  // namespace
