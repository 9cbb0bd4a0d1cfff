#include "geometry/numbers/real_reading.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace geometry {
namespace {

using Status = RealParse::Status;

struct Row {
    const char* token;
    double value;
    Status status;
};

void PrintTo(const Row& row, std::ostream* os) { *os << '"' << row.token << '"'; }

class ParseReal : public testing::TestWithParam<Row> {};

TEST_P(ParseReal, GivesValueAndStatus)
{
    const Row& row = GetParam();
    const RealParse parsed = parse_real(row.token);
    EXPECT_EQ(parsed.status, row.status);
    if (row.status == Status::overflow)
        return;
    EXPECT_EQ(parsed.value, row.value);
    EXPECT_EQ(std::signbit(parsed.value), std::signbit(row.value)) << "sign of " << parsed.value;
}

INSTANTIATE_TEST_SUITE_P(WellFormed, ParseReal, testing::Values(
    Row{"1.5", 1.5, Status::ok},
    Row{"+2.5E-1", 0.25, Status::ok},
    Row{"007.50", 7.5, Status::ok},
    Row{"1.25e2", 125, Status::ok},
    Row{"-.5", -0.5, Status::ok},
    Row{"0.1", 0.1, Status::ok},
    Row{".", 0.0, Status::ok},
    Row{"e5", 0.0, Status::ok},
    Row{"-0", -0.0, Status::ok},              // the sign comes last, zero included
    Row{"-.", -0.0, Status::ok},
    Row{"1e-400", 0.0, Status::ok},           // below the double range: no failure
    Row{"5e-324", 4.9406564584124654e-324, Status::ok},
    Row{"1.7976931348623158e308", DBL_MAX, Status::ok},  // above DBL_MAX, rounds to it
    Row{"1e6000", HUGE_VAL, Status::ok},      // a scale of 5120 or more
    Row{"0e6000", HUGE_VAL, Status::ok},      // ... even for zero digits
    Row{"-1e6000", -HUGE_VAL, Status::ok},
    Row{"1e-6000", 0.0, Status::ok},
    Row{"-1e-6000", -0.0, Status::ok},
    Row{"1e4294967296", 1.0, Status::ok},     // the exponent wraps at 32 bits: 0
    Row{"1e4294967295", 0.1, Status::ok},     // ... -1
    Row{"1e2147483648", 0.0, Status::ok},     // ... -2^31, far below -5120
    Row{"1e2147483647", HUGE_VAL, Status::ok}));

INSTANTIATE_TEST_SUITE_P(Overflowing, ParseReal, testing::Values(
    Row{"1e400", 0, Status::overflow},
    Row{"-1e400", 0, Status::overflow},
    Row{"1.7976931348623159e308", 0, Status::overflow},
    Row{"1e5119", 0, Status::overflow},       // leaves the extended range
    Row{"2e4932", 0, Status::overflow}));

// A malformed token delivers its mantissa digits as one whole number.
INSTANTIATE_TEST_SUITE_P(Malformed, ParseReal, testing::Values(
    Row{"", 0, Status::malformed},
    Row{"-", 0, Status::malformed},
    Row{"+", 0, Status::malformed},
    Row{"1.5e", 15, Status::malformed},
    Row{"1e+", 1, Status::malformed},
    Row{"1,5", 1, Status::malformed},
    Row{"1.5.3", 15, Status::malformed},
    Row{"1d5", 1, Status::malformed},
    Row{"1.5x", 15, Status::malformed},
    Row{"-2.5e3x", 25, Status::malformed},    // neither sign nor exponent
    Row{"inf", 0, Status::malformed},
    Row{"nan", 0, Status::malformed}));

}  // namespace
}  // namespace geometry
