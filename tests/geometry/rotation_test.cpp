#include "geometry/rotation.h"

#include "geometry/angle.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

extern "C" void sincosq(__float128 x, __float128* sine, __float128* cosine);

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

// Cosine and sine rounded to the nearest extended value, worked out with
// 400-bit arithmetic by generate_turn_table.py beside this file.
struct KnownTurn {
    double angle;
    long double cos, sin;
};

constexpr KnownTurn known_turns[] = {
    // angle                  cos                          sin
    {0x1.0000000000000p+0, 0x8A51407DA8345C92p-64L, 0xD76AA47848677021p-64L},  // one radian
    {-0x1.0000000000000p-1, 0xE0A94032DBEA7CEEp-64L, -0xF57743A2582F7F44p-65L},  // negative: the sine changes sign
    {0x1.b7cdfd9d7bdbbp-34, 0x8000000000000000p-63L, 0xDBE6FECEBDEDD800p-97L},  // small: cos rounds to 1, sin to about the angle
    {0x1.921fb54442d18p-1, 0xB504F333F9DE6614p-64L, 0xB504F333F9DE62F5p-64L},  // 45 degrees
    {0x1.921fb54442d18p+0, 0x8D313198A2E03707p-117L, 0x8000000000000000p-63L},  // 90 degrees: cos is the gap between pi/2 and its double
    {0x1.921fb54442d18p+1, -0x8000000000000000p-63L, 0x8D313198A2E03707p-116L},  // 180 degrees
    {0x1.921fb54442d18p+2, 0x8000000000000000p-63L, -0x8D313198A2E03707p-115L},  // the double nearest 2 pi
    {0x1.921fb54442d17p+2, 0x8000000000000000p-63L, -0xA34C4C6628B80DC2p-113L},  // 360 degrees as the angle conversion gives it
    {0x1.f6a7a2955385ep+4, 0x8000000000000000p-63L, -0xB07D7DFECB9844C9p-113L},  // ten times the double nearest pi
    {0x1.2a05f20000000p+33, 0xDF84C480E498CC19p-64L, -0xF99A63C4B5271A66p-65L},  // large: the reduction needs many bits of pi
    {0x1.c6bf526340000p+49, -0x8360AA304E99F42Bp-64L, 0xDBB7C409B675CE4Ap-64L},  // larger
    {0x1.0000000000000p+62, -0xB6158FC106383E05p-64L, -0xB3F2B9AAF80A3946p-64L},  // 2^62
    {0x1.fffffffffffffp+62, -0x96657B20EA130F52p-66L, 0xFD394CD8BAB9E9BAp-64L},  // the largest angle that is turned
    {-0x1.f37183e428adap+5, 0xEBA634C1633332D9p-64L, 0xC80DE914C7FE8B6Ap-65L},  // glibc's sinl one above
    {-0x1.eb34995556992p+5, 0x8E8364B46CEA60F1p-66L, 0xFD82354984A40646p-64L},  // glibc's cosl one below
    {-0x1.ea5e2205bab9cp+5, 0x8EF2C64FBEC4B55Ap-68L, 0xFFD813C5F82B459Fp-64L},  // glibc's cosl one above
};

TEST(TurnFor, NearestExtendedCosineAndSine)
{
    for (const KnownTurn& row : known_turns) {
        const Turn turn = turn_for(row.angle);
        EXPECT_EQ(turn.cos, row.cos) << std::hexfloat << row.angle;
        EXPECT_EQ(turn.sin, row.sin) << std::hexfloat << row.angle;
        // cos is even, sin odd; asking again gives the same.
        const Turn mirrored = turn_for(-row.angle);
        EXPECT_EQ(mirrored.cos, row.cos) << std::hexfloat << row.angle;
        EXPECT_EQ(mirrored.sin, -row.sin) << std::hexfloat << row.angle;
        EXPECT_EQ(turn_for(row.angle).sin, row.sin) << std::hexfloat << row.angle;
    }
    EXPECT_TRUE(std::signbit(turn_for(-0.0).sin));
    EXPECT_FALSE(std::signbit(turn_for(0.0).sin));
}

// What glibc's cosl and sinl gave before: the same, or one unit in the last
// place away where theirs is not the nearest (judged by the 113-bit value).
TEST(TurnFor, DiffersFromGlibcOnlyWhereGlibcIsNotTheNearest)
{
#ifndef __GLIBC__
    GTEST_SKIP() << "compares with glibc's cosl and sinl";
#endif
    int differences = 0;
    int angles = 0;
    auto compare = [&](double a, long double ours, long double theirs, __float128 exact, const char* name) {
        if (ours == theirs)
            return;
        ++differences;
        EXPECT_EQ(std::nextafter(ours, theirs), theirs) << name << " " << std::hexfloat << a;
        const __float128 ours_off = exact - static_cast<__float128>(ours);
        const __float128 theirs_off = exact - static_cast<__float128>(theirs);
        EXPECT_TRUE((ours_off < 0 ? -ours_off : ours_off) < (theirs_off < 0 ? -theirs_off : theirs_off))
            << name << " " << std::hexfloat << a;
    };
    auto check = [&](double a) {
        ++angles;
        const Turn turn = turn_for(a);
        __float128 sine;
        __float128 cosine;
        sincosq(a, &sine, &cosine);
        compare(a, turn.cos, std::cos(static_cast<long double>(a)), cosine, "cos");
        compare(a, turn.sin, std::sin(static_cast<long double>(a)), sine, "sin");
    };
    // Whole and tenth degrees as users type them, then angles of every size.
    for (int degrees = -3600; degrees <= 3600; ++degrees)
        check(angle_to_radians(std::to_string(degrees), '.'));
    for (int tenths = 0; tenths < 3600; ++tenths)
        check(angle_to_radians(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10), '.'));
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 100000; ++i) {
        const int exponent = static_cast<int>(random() % 123) - 60;
        const double a = std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53, exponent);
        check(random() & 1 ? -a : a);
    }
    // Today's results mostly stand.
    EXPECT_LT(differences, angles / 20);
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
