#include "geometry/rotation.h"

#include "platform/errors.h"

#include <cmath>

namespace geometry {

namespace {

// c·u + s·v: both products and their sum in extended, one rounding to double.
double combine(long double c, double u, long double s, double v)
{
    const long double sum = c * u + s * v;
    const double result = static_cast<double>(sum);
    if (std::isnan(result))  // an infinite coordinate met a zero or its opposite
        throw platform::Error("Invalid floating point operation");
    if (std::isinf(result) && !std::isinf(sum))
        throw platform::Error("Floating point overflow");
    return result;
}

}  // namespace

Turn turn_for(double radians)
{
    // From 2^63 = 9223372036854775808 on, cosine and sine are both taken as 0.
    if (std::fabs(radians) >= 0x1p63)
        return {0.0L, 0.0L};
    const long double a = radians;
    return {std::cos(a), std::sin(a)};
}

Point rotate(Axis axis, const Turn& turn, Point p)
{
    const long double c = turn.cos;
    const long double s = turn.sin;
    switch (axis) {
    case Axis::x:
        return {p.x, combine(c, p.y, s, p.z), combine(s, -p.y, c, p.z)};
    case Axis::y:
        return {combine(c, p.x, s, p.z), p.y, combine(s, -p.x, c, p.z)};
    case Axis::z:
        return {combine(s, -p.y, c, p.x), combine(c, p.y, s, p.x), p.z};
    }
    return p;
}

}  // namespace geometry
