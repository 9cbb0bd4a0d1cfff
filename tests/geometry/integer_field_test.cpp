/*
 * Checks conversion between integer text and 32-bit values in both directions, with no file
 * involved. Two tables of tokens go through parse_integer, one that it must accept and one that it
 * must refuse, and a third table compares the padded text from format_integer. The tests share no
 * state, and their loops use EXPECT rather than ASSERT, so a failing row does not hide the rows
 * after it.
 */
#include "geometry/numbers/integer_field.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace geometry {
namespace {

TEST(ParseInteger, AcceptsDecimalAndHexadecimalTokens)
{
    struct Row {
        const char* token;
        std::int32_t value;
    };
    const Row rows[] = {
        {"3", 3},
        {"007", 7},                  // leading zeros mean nothing
        {"+5", 5},
        {"-2", -2},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$10", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"XAbC", 0xABC},
        {"x7fffffff", 2147483647},
        {"0x80000000", INT32_MIN},   // the upper half is negative
        {"$FFFFFFFF", -1},
        {"$000000001", 1},           // leading zeros do not count toward eight
        {"0x0000000000", 0},
    };
    for (const Row& row : rows) {
        const IntegerParse parsed = parse_integer(row.token);
        EXPECT_TRUE(parsed.ok) << row.token;
        EXPECT_EQ(parsed.value, row.value) << row.token;
    }
}

TEST(ParseInteger, MalformedTokensGiveZero)
{
    const char* const tokens[] = {
        "",
        "+",
        "-",
        "--1",
        "2147483648",                // out of range
        "-2147483649",
        "99999999999999999999",
        "$",
        "0x",
        "x",
        "-$10",                      // no sign before a prefix
        "+0x10",
        "$123456789",                // a ninth significant digit
        "$10g",
        "3.0",
        "1x",
        "12 ",
        "00x10",
    };
    for (const char* token : tokens) {
        const IntegerParse parsed = parse_integer(token);
        EXPECT_FALSE(parsed.ok) << token;
        // A refused token must also carry 0, even when it starts with good digits: "12 " may not
        // leave 12 behind.
        EXPECT_EQ(parsed.value, 0) << token;
    }
}

TEST(FormatInteger, RightAlignsAndWritesLongerNumbersWhole)
{
    struct Row {
        std::int32_t value;
        int width;
        const char* text;
    };
    // Width is a minimum that counts the sign: -5 takes two characters, so width 4 puts two spaces
    // before it, while width 0 adds none.
    const Row rows[] = {
        {1, 4, "   1"},
        {-5, 4, "  -5"},
        {12345, 4, "12345"},         // runs into the field before
        {-2, 0, "-2"},
        {0, 0, "0"},
        {INT32_MIN, 4, "-2147483648"},
        {7, 100, "                                                               7"},  // cut to 64
    };
    for (const Row& row : rows)
        EXPECT_EQ(format_integer(row.value, row.width).view(), row.text) << row.value;
}

}  // namespace
}  // namespace geometry
