#pragma once
// The angle typed by the user, in degrees, to radians.
//
//   angle_to_radians(" 45 ", '.') -> 0.785398...
//   angle_to_radians("22,5", ',') -> 22.5 degrees in radians
//   angle_to_radians("22.5", ',') throws Error("'22.5' is not a valid floating point value")
//   angle_to_radians("1e1000", '.') throws Error("Floating point overflow")

#include <string_view>

namespace geometry {

// decimal_symbol: the first character of the user's regional decimal symbol.
// Throws platform::Error.
double angle_to_radians(std::string_view text, char decimal_symbol);

}  // namespace geometry
