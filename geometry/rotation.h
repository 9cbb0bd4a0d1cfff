#pragma once
// Turning one atom about a coordinate axis.

#include "platform/extended_precision.h"

namespace geometry {

enum class Axis { x, y, z };

struct Point {
    double x, y, z;
};

// Cosine and sine of the angle in radians, in extended precision; both 0 when
// |angle| >= 2^63.
struct Turn {
    long double cos, sin;
};
Turn turn_for(double radians);

// Throws platform::Error("Floating point overflow") when a rotated
// coordinate does not fit a double.
Point rotate(Axis axis, const Turn& turn, Point p);

}  // namespace geometry
