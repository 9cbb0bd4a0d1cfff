#pragma once
// The axis cross in a panel's lower left corner, the turn's axis in the
// accent colour.

#include "geometry/coordinates.h"
#include "picture/svg.h"

namespace picture {

void axis_cross(Svg& svg, geometry::Axis turn);

}  // namespace picture
