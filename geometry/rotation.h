#pragma once
// Turning one atom about a coordinate axis.

#include "geometry/coordinates.h"
#include "platform/extended_precision.h"

#include <cmath>

namespace geometry {

// Cosine and sine of the angle in radians, in extended precision; both 0 when
// the angle turns onto the axis.
struct Turn {
    long double cos, sin;
};
Turn turn_for(double radians);

// From 2^63 radians on, cosine and sine are both taken as 0, which no
// smaller angle gives: the turned coordinates of every atom become zero.
bool turns_onto_the_axis(double radians);

namespace rotation_steps {

// Throws the error of a combination whose double is not finite, or gives
// that double when the extended sum was infinite already.
[[gnu::cold]] double beyond_range(long double sum, double result);

// c·u + s·v: both products and their sum in extended, one rounding to double.
inline double combine(long double c, double u, long double s, double v)
{
    const long double sum = c * u + s * v;
    const double result = static_cast<double>(sum);
    if (!std::isfinite(result)) [[unlikely]]
        return beyond_range(sum, result);
    return result;
}

}  // namespace rotation_steps

// Throws platform::Error("Floating point overflow") when a rotated
// coordinate does not fit a double, and platform::Error("Invalid floating
// point operation") when an infinite one meets a zero or its opposite.
// Inline, so that the point stays in registers.
inline Point rotate(Axis axis, const Turn& turn, Point p)
{
    using rotation_steps::combine;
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
