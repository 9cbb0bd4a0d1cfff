#include "geometry/rotation.h"

#include "platform/errors.h"

#include <cmath>
#include <quadmath.h>

namespace geometry {

namespace {

// The C libraries disagree in the last bits (mingw's cosl is the bare x87
// fcos, whose reduction uses a 66-bit pi), so both systems use this: the
// 113-bit results carry 49 bits beyond the extended significand, and one
// rounding to nearest gives its last bit.
Turn exact_turn(double radians)
{
    __float128 sine;
    __float128 cosine;
    sincosq(radians, &sine, &cosine);
    return {static_cast<long double>(cosine), static_cast<long double>(sine)};
}

}  // namespace

// 2^63 = 9223372036854775808.
bool turns_onto_the_axis(double radians) { return std::fabs(radians) >= 0x1p63; }

Turn turn_for(double radians)
{
    if (turns_onto_the_axis(radians))
        return {0.0L, 0.0L};
    return exact_turn(radians);
}

double rotation_steps::beyond_range(long double sum, double result)
{
    if (std::isnan(result))  // an infinite coordinate met a zero or its opposite
        throw platform::Error("Invalid floating point operation");
    if (!std::isinf(sum))
        throw platform::Error("Floating point overflow");
    return result;
}

}  // namespace geometry
