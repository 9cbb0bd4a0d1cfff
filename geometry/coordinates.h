#pragma once
// The coordinate axes and a point in them, in ångström as the files give it.

namespace geometry {

enum class Axis { x, y, z };

struct Point {
    double x, y, z;
};

}  // namespace geometry
