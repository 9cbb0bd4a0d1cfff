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
    return {Svg::as_written(radius), Svg::as_written(std::clamp(radius * 0.08, 0.3, 1.0))};
}

double bond_stroke(const View& view)
{
    return Svg::as_written(std::clamp(bond_width * view.scale(), 0.8, 6.0));
}

}  // namespace picture
