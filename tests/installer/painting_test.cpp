/*
 * Checks the numbers behind the installer's background without opening a window. A table of cases
 * feeds one parameterised test, which compares the half height and the red and blue parts of a
 * column. Separate tests cover the constant four_pi and the floating-point flags over a whole odd
 * width.
 */
#include "installer/painting.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <numbers>

namespace {

using installer::column;

TEST(FourPi, IsTheNearestExtendedValue)
{
    // pi rounded to 64 bits; times 4 is exact.
    EXPECT_EQ(installer::four_pi, 4 * std::numbers::pi_v<long double>);
    EXPECT_EQ(installer::four_pi, 12.566370614359172954L);
}

struct ColumnCase {
    const char* name;
    int x, width, height;
    int half_height, red, blue;
};

class ColumnTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnTest, HalfHeightAndColour)
{
    const ColumnCase& c = GetParam();
    const installer::Column got = column(c.x, c.width, c.height);
    EXPECT_EQ(got.half_height, c.half_height);
    EXPECT_EQ(got.red, c.red);
    EXPECT_EQ(got.blue, c.blue);
}

// In one_quarter, x = 256 lies half way from the left edge to the centre at 512, so the half
// height is 384 * sqrt(1 - 0.25) = 332.55, rounded to 333.
INSTANTIATE_TEST_SUITE_P(
    Background, ColumnTest,
    testing::Values(
        //          name                 x     W     H     l    red  blue
        ColumnCase{"left_edge",          0, 1024,  768,    0,   0, 128},
        ColumnCase{"one_eighth",       128, 1024,  768,  254,  64,  64},
        ColumnCase{"one_quarter",      256, 1024,  768,  333, 128,   0},
        ColumnCase{"centre",           512, 1024,  768,  384,   0, 128},
        ColumnCase{"past_right_edge", 1024, 1024,  768,    0,   0, 128},
        // 0.5 * 1021 = 510.5: the half rounds to even.
        ColumnCase{"centre_half_even", 512, 1024, 1021,  510,   0, 128},
        ColumnCase{"centre_800",       400,  800,  600,  300,   0, 128},
        // Odd width: the last column has 1 - h^2 < 0 and draws nothing.
        ColumnCase{"odd_width_last",  1023, 1023,  768,    0,   0, 128}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

TEST(Column, OddWidthRaisesNoInvalidOperation)
{
    // Floating-point flags stay set once raised, so clearing them first lets one look after the
    // loop cover every x. The square root of a negative number would raise FE_INVALID.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (int x = 0; x <= 1023; ++x)
        column(x, 1023, 767);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
}

}  // namespace
