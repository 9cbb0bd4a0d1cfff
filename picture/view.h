#pragma once
// One scale and centre for both panels, so that the turn is what changes
// between them: the standard view (X to the right, Y up, seen from +Z,
// orthographic), every atom of both panels within the panel. And what a
// disc and a bond measure at that scale.

#include "picture/drawn.h"
#include "picture/style.h"

#include <vector>

namespace picture {

// Halves keep an extent such as -1.7e308 to 1.7e308 finite.
struct View {
    double centre_x = 0, centre_y = 0;  // halved
    double twice_scale = 1;              // pixels per Å, doubled
    double scale() const { return twice_scale / 2; }
    double x(double ax) const { return panel_size / 2 + (ax / 2 - centre_x) * twice_scale; }
    double y(double ay) const { return panel_size / 2 - (ay / 2 - centre_y) * twice_scale; }  // SVG's Y points down
};

View view_of(const std::vector<Drawn>& drawn);

// A disc's radius and outline, in pixels, as written (in tenths).
struct DiscSize {
    double radius, outline;
};

DiscSize disc_size(const Style& style, const View& view);

// A bond's stroke width, in pixels, as written.
double bond_stroke(const View& view);

}  // namespace picture
