#pragma once
// Powers of ten in extended precision, and scaling by them.
//
//   scale_by_power_of_ten(15, -1)    -> 1.5
//   scale_by_power_of_ten(1, 4999)   -> overflow (beyond the extended range)
//   scale_by_power_of_ten(0, 5120)   -> +infinity, without overflow
//   scale_by_power_of_ten(7, -5120)  -> 0

#include "platform/extended_precision.h"

#include <cmath>
#include <cstdint>

namespace geometry {

// Every entry is the nearest extended value of its power of ten, ties to
// even; 10^0 to 10^27 are exact. Any 10^e with 0 <= e < 5120 is the product
// of one entry from each table.
extern const long double powers_of_ten_1[32];    // 10^k,       k = 0..31
extern const long double powers_of_ten_32[16];   // 10^(32k),   k = 0..15
extern const long double powers_of_ten_512[10];  // 10^(512k),  k = 0..9

// 10^0 to 10^22 as doubles, every one exact (5^22 < 2^53): the values of
// powers_of_ten_1 there, loaded in 8 bytes instead of 10.
inline constexpr double exact_powers_of_ten[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// value × 10^n and value ÷ 10^n for n = 0..22, as scale_by_small_power_of_ten
// gives them.
inline long double times_exact_power_of_ten(long double value, int n)
{
    return value * static_cast<long double>(exact_powers_of_ten[n]);
}
inline long double divided_by_exact_power_of_ten(long double value, int n)
{
    return n > 0 ? value / static_cast<long double>(exact_powers_of_ten[n]) : value;
}

struct Scaled {
    long double value;
    bool overflow;  // the result left the extended range
};

// value × 10^exponent for a positive exponent, value ÷ 10^-exponent for a
// negative one, applied in three steps with rounding after each, k = |exponent|:
// 10^(k mod 32), 10^(32·((k div 32) mod 16)), 10^(512·(k div 512)).
// From k = 5120 on the result is +infinity (positive exponent, whatever the
// value) or 0 (negative exponent), neither counted as overflow.
// value must not be negative: callers apply their sign afterwards.
Scaled scale_by_power_of_ten(long double value, std::int64_t exponent);

// The same for |exponent| < 32, the scale of nearly every real in a geometry
// file, inline: there the second and third factors are 10^0 = 1, steps that
// change nothing, and only 10^|exponent| is applied (none for 0).
inline Scaled scale_by_small_power_of_ten(long double value, std::int32_t exponent)
{
    if (exponent > 0)
        value *= powers_of_ten_1[exponent];
    else if (exponent < 0)
        value /= powers_of_ten_1[-exponent];
    return {value, std::isinf(value)};
}

}  // namespace geometry
