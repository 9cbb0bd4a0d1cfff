#pragma once
// Turning one atom about a coordinate axis.

#include "platform/extended_precision.h"

namespace geometry {

enum class Axis { x, y, z };

struct Point {
    double x, y, z;
};

// Cosine and sine of the angle in radians, in extended precision; both 0 when
// the angle turns onto the axis.
struct Turn {
    long double cos, sin;
};
Turn turn_for(double radians);

// From 2^63 radians on, cosine and sine are both taken as 0, which no
// smaller angle gives: the turned coordinates of every atom become zero.
bool turns_onto_the_axis(double radians);

// Throws platform::Error("Floating point overflow") when a rotated
// coordinate does not fit a double.
Point rotate(Axis axis, const Turn& turn, Point p);

}  // namespace geometry
