#include "picture/view.h"

#include "picture/svg.h"

#include <algorithm>
#include <limits>

namespace picture {

namespace {

constexpr double inset = 24;              // from a panel's edge to the farthest disc
constexpr double most_per_angstrom = 70;  // pixels: a small molecule does not fill a panel
constexpr double disc_share = 0.5;        // a disc's radius, of the covalent radius
constexpr double least_disc = 1.5;        // pixels: a disc stays visible in a huge extent
constexpr double bond_width = 0.16;       // Å
// Pixels: a disc's outline is a share of its radius, a bond's stroke is
// bond_width at the scale; both stay visible in a huge extent and light at
// the largest scale (where a bond would be 11 pixels wide).
constexpr double outline_share = 0.08, thinnest_outline = 0.3, thickest_outline = 1.0;
constexpr double thinnest_bond = 0.8, thickest_bond = 6.0;

}  // namespace

View view_of(const std::vector<Drawn>& drawn)
{
    View view;
    if (drawn.empty())
        return view;
    double low_x = std::numeric_limits<double>::infinity(), high_x = -low_x, low_y = low_x, high_y = -low_x;
    double widest = 0;
    for (const Drawn& d : drawn) {
        for (const geometry::Point& p : d.at) {
            low_x = std::min(low_x, p.x);
            high_x = std::max(high_x, p.x);
            low_y = std::min(low_y, p.y);
            high_y = std::max(high_y, p.y);
        }
        widest = std::max(widest, d.style.covalent_radius * disc_share);
    }
    view.centre_x = low_x / 2 + high_x / 2;
    view.centre_y = low_y / 2 + high_y / 2;
    view.centre_x /= 2;
    view.centre_y /= 2;
    // Half the extent, discs included; never 0, since a disc has a size.
    const double half = std::max(high_x / 2 - low_x / 2, high_y / 2 - low_y / 2) + widest;
    view.twice_scale = 2 * std::min(most_per_angstrom, (panel_size / 2 - inset) / half);
    return view;
}

DiscSize disc_size(const Style& style, const View& view)
{
    const double radius = std::max(least_disc, style.covalent_radius * disc_share * view.scale());
    return {Svg::as_written(radius), Svg::as_written(std::clamp(radius * outline_share, thinnest_outline, thickest_outline))};
}

double bond_stroke(const View& view)
{
    return Svg::as_written(std::clamp(bond_width * view.scale(), thinnest_bond, thickest_bond));
}

}  // namespace picture
