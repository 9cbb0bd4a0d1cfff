#include "geometry/rotation.h"

#include "geometry/angle.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace geometry {
namespace {

Turn turn_of_degrees(const char* text) { return turn_for(angle_to_radians(text, '.')); }

// The error message, or "" when the rotation succeeds.
std::string failure_of(Axis axis, const Turn& turn, Point p)
{
    try {
        rotate(axis, turn, p);
    } catch (const platform::Error& error) {
        return error.what();
    }
    return "";
}

// cos of the double nearest π/2, which lies 6.123...e-17 below it.
constexpr double cos_of_right_angle = 6.123233995736766e-17;

TEST(Rotate, QuarterTurnAboutEachAxis)
{
    const Turn turn = turn_of_degrees("90");
    struct Row {
        Axis axis;
        Point in, out;
    };
    const Row rows[] = {
        // Rot X turns the positive y axis to the negative z axis.
        {Axis::x, {0, 1, 0}, {0, cos_of_right_angle, -1}},
        // Rot Y turns the positive z axis to the positive x axis.
        {Axis::y, {0, 0, 1}, {1, 0, cos_of_right_angle}},
        // Rot Z turns the positive x axis to the positive y axis.
        {Axis::z, {1, 0, 0}, {cos_of_right_angle, 1, 0}},
    };
    for (const Row& row : rows) {
        const Point p = rotate(row.axis, turn, row.in);
        EXPECT_NEAR(p.x, row.out.x, 1e-31) << static_cast<int>(row.axis);
        EXPECT_NEAR(p.y, row.out.y, 1e-31) << static_cast<int>(row.axis);
        EXPECT_NEAR(p.z, row.out.z, 1e-31) << static_cast<int>(row.axis);
    }
}

TEST(Rotate, FullTurnLeavesANegativeTinyCoordinate)
{
    // The angle is the double just below 2π, whose sine is about -2.4e-16.
    const Point p = rotate(Axis::z, turn_of_degrees("360"), {1, 0, 0});
    EXPECT_EQ(p.x, 1.0);
    EXPECT_LT(p.y, -2.4e-16);
    EXPECT_GT(p.y, -2.5e-16);
    EXPECT_EQ(p.z, 0.0);
}

TEST(Rotate, SignedZerosFollowTheProducts)
{
    // At 180 degrees c = -1 and s is tiny and positive:
    // x' = s·(-0) + c·0 = -0 + -0, y' = c·0 + s·0 = -0 + +0.
    const Point p = rotate(Axis::z, turn_of_degrees("180"), {0, 0, 0});
    EXPECT_TRUE(std::signbit(p.x));
    EXPECT_FALSE(std::signbit(p.y));
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);

    // The kept coordinate is copied, negative zero included.
    EXPECT_TRUE(std::signbit(rotate(Axis::x, turn_of_degrees("90"), {-0.0, 1, 1}).x));
}

TEST(Rotate, SumsInExtendedAndRoundsOnce)
{
    // c·1 = 1 + 2^-53 is a tie in double, and rounding it first would give
    // 1; with s·1 = 2^-60 added in extended the sum rounds up.
    const Turn turn{1 + 0x1p-53L, 0x1p-60L};
    EXPECT_EQ(rotate(Axis::x, turn, {0, 1, 1}).y, 1 + 0x1p-52);
}

TEST(TurnFor, NoTurnFrom2To63)
{
    const double limit = 0x1p63;
    for (double a : {limit, -limit, 1e300}) {
        const Turn turn = turn_for(a);
        EXPECT_EQ(turn.cos, 0.0L) << a;
        EXPECT_EQ(turn.sin, 0.0L) << a;
    }
    const Turn below = turn_for(std::nextafter(limit, 0.0));
    EXPECT_NE(below.cos * below.cos + below.sin * below.sin, 0.0L);

    // 1e21 degrees is about 1.7e19 radians: both rotated coordinates become
    // zeros signed as the products dictate, the kept one stays.
    const Turn none = turn_of_degrees("1e21");
    const Point p = rotate(Axis::z, none, {-1, 2, 3});
    EXPECT_TRUE(std::signbit(p.x));   // 0·(-2) + 0·(-1) = -0 + -0
    EXPECT_FALSE(std::signbit(p.y));  // 0·2 + 0·(-1) = +0 + -0
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 3.0);
}

TEST(Rotate, OverflowOfARotatedCoordinate)
{
    const Turn eighth = turn_of_degrees("45");
    const double big = DBL_MAX;
    EXPECT_EQ(failure_of(Axis::x, eighth, {0, big, big}), "Floating point overflow");
    EXPECT_EQ(failure_of(Axis::y, eighth, {big, 0, big}), "Floating point overflow");
    EXPECT_EQ(failure_of(Axis::z, eighth, {big, big, 0}), "Floating point overflow");
    // One large coordinate alone only shrinks into the other two.
    EXPECT_EQ(failure_of(Axis::z, eighth, {big, 0, 0}), "");

    // No turn keeps the largest double as it is.
    const Point p = rotate(Axis::z, turn_of_degrees("0"), {big, -big, big});
    EXPECT_EQ(p.x, big);
    EXPECT_EQ(p.y, -big);
}

TEST(Rotate, InfiniteCoordinates)
{
    // An infinity read from a file passes through a turn unchanged...
    const Point p = rotate(Axis::z, turn_of_degrees("90"), {HUGE_VAL, 0, 0});
    EXPECT_EQ(p.x, HUGE_VAL);
    EXPECT_EQ(p.y, HUGE_VAL);
    // ...but meeting a zero factor or its opposite is an invalid operation.
    EXPECT_EQ(failure_of(Axis::z, turn_for(0x1p63), {HUGE_VAL, 0, 0}),
              "Invalid floating point operation");
    EXPECT_EQ(failure_of(Axis::z, turn_of_degrees("45"), {HUGE_VAL, HUGE_VAL, 0}),
              "Invalid floating point operation");
}

}  // namespace
}  // namespace geometry
