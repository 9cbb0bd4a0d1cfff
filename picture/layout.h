#pragma once
// Where the parts of a picture stand, in the SVG's pixels: two square
// panels side by side (before, after) under their labels, the caption below
// them; each panel's centre is the view's centre.

namespace picture {

inline constexpr double margin = 20;  // around everything
inline constexpr double panel_size = 400;
inline constexpr double panel_gap = 2 * margin;
inline constexpr double panel_top = 40;  // room for a panel's label above it
inline constexpr double panel_left[2] = {margin, margin + panel_size + panel_gap};  // before, after
inline constexpr double picture_width = panel_left[1] + panel_size + margin;

}  // namespace picture
