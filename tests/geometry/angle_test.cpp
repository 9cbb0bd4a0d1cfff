#include "geometry/angle.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace geometry {
namespace {

// The error message, or "" when the text converts.
std::string failure_of(const std::string& text, char decimal_symbol)
{
    try {
        angle_to_radians(text, decimal_symbol);
    } catch (const platform::Error& error) {
        return error.what();
    }
    return "";
}

TEST(AngleToRadians, ConvertsNumbersWrittenWithTheRegionalSymbol)
{
    // Multiples of 45 degrees by powers of two land on the double nearest π
    // times the same power; other values were worked out with exact
    // rational arithmetic.
    const double quarter = std::numbers::pi / 4;
    struct Row {
        const char* text;
        char symbol;
        double radians;
    };
    const Row rows[] = {
        {"45", '.', quarter},
        {" 45 ", '.', quarter},          // spaces on either side are skipped
        {"+45", '.', quarter},
        {"  -45", '.', -quarter},
        {"45.", '.', quarter},
        {"4.5e1", '.', quarter},
        {"450E-1", '.', quarter},
        {"4500000e-0005", '.', quarter},
        {"22,5", ',', quarter / 2},
        {"22.5", '.', quarter / 2},
        {"180", '.', std::numbers::pi},
        {"-360", '.', -2 * std::numbers::pi},
        {".5", '.', 0x1.1df46a2529d39p-7},
        {",5", ',', 0x1.1df46a2529d39p-7},
        {"5e", '.', 0x1.657184ae74487p-4},  // an exponent without digits is 0
        {"5e+", '.', 0x1.657184ae74487p-4},
        {"1E2", '.', 0x1.becde5da115a9p+0},
        // v·π first, then /180, in extended: v·(π/180), or the same in
        // doubles, ends one unit lower (0x1.ba755aed18c3dp+8).
        {"25351", '.', 0x1.ba755aed18c3ep+8},
        {"1e-4999", '.', 0.0},            // underflow is no failure
    };
    for (const Row& row : rows) {
        EXPECT_EQ(angle_to_radians(row.text, row.symbol), row.radians)
            << '"' << row.text << "\" with '" << row.symbol << "'";
    }
}

TEST(AngleToRadians, LoneSeparatorIsZeroKeepingItsSign)
{
    EXPECT_EQ(angle_to_radians(".", '.'), 0.0);
    EXPECT_FALSE(std::signbit(angle_to_radians(".", '.')));
    EXPECT_TRUE(std::signbit(angle_to_radians("-.", '.')));
    EXPECT_TRUE(std::signbit(angle_to_radians("-,", ',')));
}

TEST(AngleToRadians, RejectsTextsThatAreNoNumber)
{
    struct Row {
        const char* text;
        char symbol;
    };
    const Row rows[] = {
        {"", '.'},
        {"   ", '.'},
        {"\t45", '.'},                    // only spaces are skipped
        {"45\t", '.'},
        {"4 5", '.'},
        {"+", '.'},
        {"-", '.'},
        {"+-5", '.'},
        {"e5", '.'},                      // a digit or separator must come first
        {"1.5.3", '.'},
        {"22.5", ','},
        {"22,5", '.'},
        {"0x10", '.'},
        {"1e4999", '.'},                  // beyond the extended range
        {"1e4933", '.'},
        {"1e5000", '.'},                  // exponent 500 reached: the last 0 is left over
        {"1e-5000", '.'},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(failure_of(row.text, row.symbol),
                  std::string("'") + row.text + "' is not a valid floating point value")
            << '"' << row.text << "\" with '" << row.symbol << "'";
    }
}

TEST(AngleToRadians, OverflowsWhenTheRadiansDoNotFitADouble)
{
    // DBL_MAX radians are 1.0300022...e310 degrees.
    EXPECT_EQ(failure_of("1.02e310", '.'), "");
    for (const char* text : {"1.04e310", "1e1000", "-1e1000", "1e0499", "1e4932"})
        EXPECT_EQ(failure_of(text, '.'), "Floating point overflow") << text;
}

}  // namespace
}  // namespace geometry
