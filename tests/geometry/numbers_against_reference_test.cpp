// The fast number conversions of geometry/ against the plain extended
// steps kept in reference_numbers.cpp: reals read bit for bit (the double,
// the status, the value of a malformed token), fields written byte for byte,
// on chosen hard cases and on many random ones of every shape.

#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/real_writing.h"
#include "tests/reference/number_differences.h"
#include "tests/geometry/number_samples.h"
#include "tests/reference/reference_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

namespace differences = number_differences;
using number_samples::Sampler;

// Random cases stop at the first few differences: one is enough to see.
template <typename Difference>
void expect_none(int count, Difference difference)
{
    int failures = 0;
    for (int i = 0; i < count && failures < 5; ++i) {
        if (const std::string found = difference(); !found.empty()) {
            ADD_FAILURE() << found;
            ++failures;
        }
    }
}

TEST(RealReadingAgainstReference, HardTokens)
{
    for (const std::string& token : number_samples::hard_real_tokens())
        EXPECT_EQ(differences::real_reading(token), "");
}

TEST(RealReadingAgainstReference, RandomTokensOfEveryShape)
{
    Sampler sample(1);
    expect_none(300000, [&] { return differences::real_reading(sample.real_token()); });
}

TEST(RealReadingAgainstReference, RandomCoordinates)
{
    Sampler sample(2);
    expect_none(300000, [&] { return differences::real_reading(sample.coordinate_token()); });
}

// Each token followed by a separator or not, with the block's end after
// it, on it, or inside the token.
TEST(PlainTokensAgainstReference, ReadWhereTheyStand)
{
    Sampler sample(6);
    const char followers[] = {' ', '\t', '\n', '\r', '\0', '\x1a', '\x01', '\x7f', '\x80', 'x'};
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(static_cast<std::uint32_t>(sample.integer())) % n; };
    expect_none(300000, [&] {
        const std::string token = pick(3) == 0 ? sample.coordinate_token() : sample.real_token();
        const std::string text = token + followers[pick(sizeof followers)] + "5";
        const std::size_t end = pick(4) == 0 ? pick(text.size() + 1) : text.size();
        std::string found = differences::plain_real_reading(text, end);
        if (found.empty()) {
            const std::string integer = sample.integer_token() + followers[pick(sizeof followers)] + "5";
            found = differences::plain_integer_reading(integer, pick(4) == 0 ? pick(integer.size() + 1) : integer.size());
        }
        return found;
    });
    for (const std::string& token : number_samples::hard_real_tokens()) {
        EXPECT_EQ(differences::plain_real_reading(token + " ", token.size() + 1), "");
        EXPECT_EQ(differences::plain_real_reading(token, token.size()), "");
    }
    for (const std::string& token : number_samples::hard_integer_tokens())
        EXPECT_EQ(differences::plain_integer_reading(token + "\r\n", token.size() + 2), "");
}

// The common shapes are read there: only the others go the long way.
TEST(PlainTokensAgainstReference, CoverTheCommonShapes)
{
    for (const char* token : {"-1.596321", "12.0110", "0", "-0", "+5.", ".5", "1234567890123456789"}) {
        const std::string block = std::string(token) + " \x1a";
        EXPECT_EQ(geometry::read_plain_real(block.data(), block.data() + block.size() - 1).length,
                  std::strlen(token))
            << token;
    }
    for (const char* token : {"0", "7", "123456789"}) {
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
                                       {40, 4}, {64, 25}, {70, 30}, {0, -1}, {-3, 2}, {10, 3}, {0, 15}, {0, 16}})
            EXPECT_EQ(differences::real_field(value, width, decimals), "");
    }
}

TEST(RealWritingAgainstReference, RandomValuesWidthsAndDecimals)
{
    Sampler sample(3);
    expect_none(300000, [&] { return differences::real_field(sample.value(), sample.width(), sample.decimals()); });
}

TEST(RealWritingAgainstReference, RandomCoordinatesAsAtomLinesWriteThem)
{
    Sampler sample(4);
    expect_none(300000, [&] {
        const double value = sample.coordinate();
        return differences::real_field(value, 12, 6) + differences::real_field(value, 12, 4);
    });
}

// Integers are read by parse_integer's own steps: only the one-pass reader
// is held to them (above). Writing has a fast route of its own.
TEST(IntegerWritingAgainstReference, HardValues)
{
    for (std::int32_t value : {0, 1, -1, 9, 10, -10, 99, 100, 999, 1000, -1000, 9999, 10000, 2147483647,
                               -2147483647 - 1, 1000000000, 999999999, -999999999})
        for (int width : {-1, 0, 1, 2, 3, 4, 11, 12, 16, 17, 64, 65, 100})
            EXPECT_EQ(differences::integer_field(value, width), "");
}

TEST(IntegerWritingAgainstReference, RandomValues)
{
    Sampler sample(5);
    expect_none(300000, [&] { return differences::integer_field(sample.integer(), sample.width()); });
}

// Where the plain steps and a correctly rounded conversion part: the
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
