#include "geometry/numbers/powers_of_ten.h"

#include "geometry/numbers/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace geometry {
namespace {

// Just enough of an unsigned big integer to build 10^k exactly and read
// its leading bits.
class BigInt {
public:
    static BigInt power_of_ten(int k)
    {
        BigInt result;
        for (int i = 0; i < k; ++i)
            result.multiply(10);
        return result;
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    int bit_length() const
    {
        return 32 * static_cast<int>(limbs_.size()) - std::countl_zero(limbs_.back());
    }

    bool bit(int i) const
    {
        return i >= 0 && (limbs_[static_cast<std::size_t>(i / 32)] >> (i % 32) & 1) != 0;
    }

    // The value, when it has at most 64 bits.
    std::uint64_t value_64() const
    {
        std::uint64_t value = 0;
        for (int i = bit_length() - 1; i >= 0; --i)
            value = value << 1 | (bit(i) ? 1 : 0);
        return value;
    }

    bool any_bit_below(int i) const
    {
        for (int j = 0; j < i; ++j)
            if (bit(j))
                return true;
        return false;
    }

private:
    std::vector<std::uint32_t> limbs_{1};
};

// An extended value as its 64-bit significand and unbiased binary exponent.
struct Extended {
    std::uint64_t significand;
    int exponent;
    bool operator==(const Extended&) const = default;
};

void PrintTo(const Extended& x, std::ostream* os)
{
    *os << std::hex << std::uppercase << "0x" << x.significand << std::dec << " * 2^"
        << x.exponent - 63;
}

Extended fields_of(long double x)
{
    std::uint64_t significand;
    std::uint16_t sign_and_exponent;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return {significand, (sign_and_exponent & 0x7FFF) - 16383};
}

// 10^k rounded to 64 significant bits, to nearest, ties to even.
Extended nearest_extended_power_of_ten(int k)
{
    const BigInt exact = BigInt::power_of_ten(k);
    const int length = exact.bit_length();
    Extended result{0, length - 1};
    for (int i = 0; i < 64; ++i)
        result.significand = result.significand << 1 | (exact.bit(length - 1 - i) ? 1 : 0);
    const int first_dropped = length - 65;
    const bool above_half = exact.bit(first_dropped) && exact.any_bit_below(first_dropped);
    const bool tie_to_odd = exact.bit(first_dropped) && !exact.any_bit_below(first_dropped)
                            && (result.significand & 1) != 0;
    if (above_half || tie_to_odd) {
        if (++result.significand == 0) {
            result.significand = std::uint64_t{1} << 63;
            ++result.exponent;
        }
    }
    return result;
}

TEST(PowersOfTen, EveryEntryIsTheNearestExtendedValue)
{
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(fields_of(powers_of_ten_1[k]), nearest_extended_power_of_ten(k)) << "10^" << k;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(fields_of(powers_of_ten_32[k]), nearest_extended_power_of_ten(32 * k))
            << "10^" << 32 * k;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(fields_of(powers_of_ten_512[k]), nearest_extended_power_of_ten(512 * k))
            << "10^" << 512 * k;
}

// The integer powers the writers divide by: every power of ten below 2^64.
TEST(PowersOfTen, IntegerEntriesAreExact)
{
    for (int j = 0; j < 20; ++j) {
        const BigInt exact = BigInt::power_of_ten(j);
        ASSERT_LE(exact.bit_length(), 64) << "10^" << j;
        EXPECT_EQ(ten_to[j], exact.value_64()) << "10^" << j;
    }
    EXPECT_GT(BigInt::power_of_ten(20).bit_length(), 64);
}

// The doubles loaded in their place hold the same values.
TEST(PowersOfTen, ExactDoublesAreTheExtendedEntries)
{
    for (int j = 0; j < 23; ++j)
        EXPECT_EQ(static_cast<long double>(exact_powers_of_ten[j]), powers_of_ten_1[j]) << "10^" << j;
}

TEST(ScaleByPowerOfTen, AppliesThreeRoundedStepsWithinTheExtendedRange)
{
    EXPECT_EQ(scale_by_power_of_ten(15, -1).value, 1.5L);
    EXPECT_EQ(scale_by_power_of_ten(3, 0).value, 3.0L);
    EXPECT_EQ(scale_by_power_of_ten(1, 27).value, 1e27L);  // exact

    // 10^1000 = 10^8 · 10^480 · 10^512, rounded after each product.
    const long double expected = 1.0L * powers_of_ten_1[8] * powers_of_ten_32[15] * powers_of_ten_512[1];
    EXPECT_EQ(scale_by_power_of_ten(1, 1000).value, expected);
    EXPECT_FALSE(scale_by_power_of_ten(1, 1000).overflow);

    // 10^-4999 lies below the smallest extended denormal: silently 0.
    const Scaled tiny = scale_by_power_of_ten(1, -4999);
    EXPECT_EQ(tiny.value, 0.0L);
    EXPECT_FALSE(tiny.overflow);
}

TEST(ScaleByPowerOfTen, OverflowAndTheLimitOf5120)
{
    struct Row {
        long double value;
        std::int64_t exponent;
        long double expected;
        bool overflow;
    };
    const Row rows[] = {
        {1, 4932, 1e4932L, false},     // just below the extended maximum 1.19e4932
        {12, 4932, HUGE_VALL, true},   // leaves the extended range
        {1, 5119, HUGE_VALL, true},
        {0, 5119, 0, false},
        {0, 5120, HUGE_VALL, false},   // infinity whatever the digits
        {7, 5120, HUGE_VALL, false},
        {7, -5120, 0, false},          // zero whatever the digits
        {1e4000L, -5120, 0, false},    // though 10^-1120 would be in range
    };
    for (const Row& row : rows) {
        const Scaled scaled = scale_by_power_of_ten(row.value, row.exponent);
        EXPECT_EQ(scaled.value, row.expected) << row.value << " e" << row.exponent;
        EXPECT_EQ(scaled.overflow, row.overflow) << row.value << " e" << row.exponent;
    }
}

// The inline route for the scales of nearly every real gives what the three
// steps give, overflow included.
TEST(ScaleByPowerOfTen, TheSmallRouteIsTheThreeSteps)
{
    using limits = std::numeric_limits<long double>;
    const long double values[] = {0, 1, 7, 15, 123456789, 9007199254740993.0L, 18446744073709551615.0L,
                                  limits::denorm_min(), limits::min(), limits::max(), 1e4931L};
    for (long double value : values) {
        for (std::int32_t exponent = -31; exponent <= 31; ++exponent) {
            const Scaled fast = scale_by_small_power_of_ten(value, exponent);
            const Scaled steps = scale_by_power_of_ten(value, exponent);
            EXPECT_EQ(std::memcmp(&fast.value, &steps.value, 10), 0) << value << " e" << exponent;
            EXPECT_EQ(fast.overflow, steps.overflow) << value << " e" << exponent;
        }
    }
}

}  // namespace
}  // namespace geometry
