#include "geometry/numbers/real_writing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace geometry {
namespace {

struct Row {
    double value;
    int width;
    int decimals;
    const char* text;
};

template <std::size_t N>
void expect_written(const Row (&rows)[N])
{
    for (const Row& row : rows) {
        EXPECT_EQ(format_real(row.value, row.width, row.decimals).view(), row.text)
            << row.value << " in " << row.width << " with " << row.decimals;
    }
}

TEST(FormatReal, FixedForm)
{
    const Row rows[] = {
        {0.5, 12, 6, "    0.500000"},
        {-1.25, 12, 6, "   -1.250000"},
        {10, 12, 6, "   10.000000"},
        {1.5, 12, 4, "      1.5000"},
        {0.0078125, 12, 6, "    0.007813"},     // exact halfway: rounded up
        {0.0000005, 12, 6, "    0.000001"},
        {-0.0000004, 12, 6, "   -0.000000"},    // the sign survives rounding to zero
        {-0.0, 12, 6, "   -0.000000"},
        {0.0, 12, 6, "    0.000000"},
        {9.9999996, 12, 6, "   10.000000"},     // carries into a new leading digit
        {0.9999996, 12, 6, "    1.000000"},
        {123456.5, 12, 6, "123456.500000"},     // written whole
        {1234567890123.456789, 12, 6, "1234567890123.456790"},  // 18 digits, then zeros
        {0.00015, 12, 4, "      0.0002"},
        {2.5, 4, 0, "   3"},                    // no point without decimals
        {1.5, 0, 1, "1.5"},
        // The field's room ends at 64 characters: wider fields and more
        // places are cut to what fits.
        {-1.5, 70, 0, "                                                              -2"},
        {-0x1p118, 0, 40, "-332306998946228968000000000000000000.0000000000000000000000000"},
    };
    expect_written(rows);
}

TEST(FormatReal, SeventeenPlacesTiesToEvenThenHalfUp)
{
    const Row rows[] = {
        // 0.1234565 is held a little below; 17 places give ...6500000.
        {0.1234565, 12, 6, "    0.123457"},
        // 2^-18 = 0.000003814697265625: the 17th place is a tie, to even.
        {0x1p-18, 0, 17, "0.00000381469726562"},
        // 3·2^-18 = 0.000011444091796875: a tie rounding up to even.
        {0x3p-18, 0, 17, "0.00001144409179688"},
        // 0.1 = 0.1000000000000000055511...: places past the 17th are 0.
        {0.1, 0, 20, "0.10000000000000001000"},
    };
    expect_written(rows);
}

TEST(FormatReal, ExponentFormFrom2To120)
{
    const double below = std::nextafter(0x1p120, 0.0);  // 2^120 - 2^67
    const Row rows[] = {
        {below, 0, 6, "1329227995784915725000000000000000000.000000"},
        {0x1p120, 12, 6, " 1.329E+0036"},
        {1.5e40, 12, 6, " 1.500E+0040"},
        {-1.5e40, 12, 6, "-1.500E+0040"},
        {1.5e40, 20, 6, " 1.50000000000E+0040"},  // width - 8 digits
        {1.5e40, 8, 6, " 1.5E+0040"},             // never fewer than 2
        // Never more than 18 digits, and those unrounded: 1.5e40 is held
        // as 15000000000000001060...
        {1.5e40, 40, 4, "               1.50000000000000011E+0040"},
        {9.9996e40, 12, 6, " 1.000E+0041"},      // the carry makes a new leading digit
        {DBL_MAX, 12, 6, " 1.798E+0308"},      // 1.7976...: rounded half up
        // With a leading digit in the tens, rounding happens one place
        // beyond the last digit shown, which is therefore cut: 12.3456
        // shows 1.234; 12.34959999... shows 1.235 only by the carry.
        {1.23456e41, 12, 6, " 1.234E+0041"},
        {1.23496e41, 12, 6, " 1.235E+0041"},
    };
    expect_written(rows);
}

TEST(FormatReal, InfinitiesAndNan)
{
    const Row rows[] = {
        {HUGE_VAL, 12, 6, "        +Inf"},
        {-HUGE_VAL, 12, 4, "        -Inf"},
        {std::nan(""), 12, 6, "         Nan"},
        {HUGE_VAL, 2, 6, "+Inf"},
    };
    expect_written(rows);
}

}  // namespace
}  // namespace geometry
