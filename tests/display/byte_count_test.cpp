/*
 * Checks display::format_bytes against a table of byte counts and their exact texts: whole numbers
 * below 1000, one decimal above, and gigabytes that go on growing past 1000.
 */
#include "display/byte_count.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatBytes, OneDecimalInPowersOf1000)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1'000, "1.0 kB"},
        {999'949, "999.9 kB"},
        {999'950, "1.0 MB"},  // not "1000.0 kB"
        {80'000'000, "80.0 MB"},
        {999'950'000, "1.0 GB"},
        {1'234'567'890, "1.2 GB"},
        {12'345'678'901'234, "12345.7 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display::format_bytes(c.bytes), c.text) << c.bytes;
}

}  // namespace
