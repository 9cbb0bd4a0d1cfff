#include "picture/panel.h"

#include "picture/coverage.h"
#include "picture/elements.h"
#include "picture/svg.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace picture {

namespace {

// A point of a panel, in tenths of a pixel.
struct Spot {
    std::int64_t x, y;
    friend bool operator==(const Spot&, const Spot&) = default;
};

Spot spot(const View& view, const geometry::Point& p)
{
    return {Svg::tenths_of(view.x(p.x)), Svg::tenths_of(view.y(p.y))};
}

// Tenths lie within +-1e7 (tenths_of): 26 bits each.
std::uint64_t spot_key(const Spot& s)
{
    return static_cast<std::uint64_t>(s.x + (1 << 25)) << 26 | static_cast<std::uint64_t>(s.y + (1 << 25));
}

}  // namespace

// Discs are chosen front to back and drawn back to front. A disc that a
// nearer one of the same style at the same spot covers exactly, or that
// nearer discs hide (coverage.h), is left out; so is a bond that the discs
// hide, bonds being drawn under every disc. Bonds go in paths of up to
// `bonds_per_path` lines "M x y l dx dy": a renderer strokes one path of
// 80,000 lines several times slower than many short ones.
Panel draw_panel(const std::vector<Drawn>& drawn, const std::vector<Bond>& bonds, const View& view, int side)
{
    constexpr double slack = 0.01;  // pixels, for the rounding of what the renderer is given
    std::vector<std::size_t> order(drawn.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return drawn[a].at[side].z < drawn[b].at[side].z; });
    std::array<DiscSize, element_count + 1> sizes{};
    for (const Drawn& d : drawn)
        sizes[static_cast<std::size_t>(d.style.number)] = disc_size(d.style, view);

    Coverage coverage(static_cast<int>(panel_size), static_cast<int>(panel_size));
    std::vector<std::size_t> shown;
    std::unordered_set<std::uint64_t> same;
    same.reserve(order.size());
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        const Spot s = spot(view, drawn[*i].at[side]);
        const auto number = static_cast<std::size_t>(drawn[*i].style.number);
        if (!same.insert(spot_key(s) | static_cast<std::uint64_t>(number) << 52).second)
            continue;
        const double x = static_cast<double>(s.x) / 10, y = static_cast<double>(s.y) / 10;
        const DiscSize& size = sizes[number];
        if (coverage.hides_disc(x, y, size.radius + size.outline / 2 + slack))
            continue;
        coverage.cover_disc(x, y, size.radius - slack);
        shown.push_back(*i);
    }
    Panel panel;
    Svg discs;
    for (auto i = shown.rbegin(); i != shown.rend(); ++i) {
        const Spot s = spot(view, drawn[*i].at[side]);
        discs << "<use xlink:href=\"#a";
        discs.integer(drawn[*i].style.number) << "\" x=\"";
        discs.tenths(s.x) << "\" y=\"";
        discs.tenths(s.y) << "\"/>\n";
    }
    panel.discs = std::move(discs.text());

    constexpr std::size_t bonds_per_path = 500;
    const double half_stroke = bond_stroke(view) / 2 + slack;
    Svg paths;
    std::unordered_set<std::uint64_t> drawn_lines;
    drawn_lines.reserve(bonds.size());
    std::size_t in_path = 0;
    for (const Bond& bond : bonds) {
        Spot a = spot(view, drawn[bond.first].at[side]);
        Spot b = spot(view, drawn[bond.second].at[side]);
        if (a == b)
            continue;
        if (b.x < a.x || (b.x == a.x && b.y < a.y))
            std::swap(a, b);
        // Within a panel's reach, 16 bits a coordinate make the line's key.
        const auto bits = [](std::int64_t t) { return static_cast<std::uint64_t>(std::clamp<std::int64_t>(t + 20000, 0, 0xFFFF)); };
        if (!drawn_lines.insert(bits(a.x) << 48 | bits(a.y) << 32 | bits(b.x) << 16 | bits(b.y)).second)
            continue;
        const auto px = [](std::int64_t t) { return static_cast<double>(t) / 10; };
        if (coverage.hides_line(px(a.x), px(a.y), px(b.x), px(b.y), half_stroke))
            continue;
        if (in_path == bonds_per_path) {
            paths << "\"/>\n";
            in_path = 0;
        }
        if (in_path++ == 0)
            paths << "<path d=\"";
        paths << 'M';
        paths.tenths(a.x) << ' ';
        paths.tenths(a.y) << 'l';
        paths.tenths(b.x - a.x) << ' ';
        paths.tenths(b.y - a.y);
    }
    if (in_path > 0)
        paths << "\"/>\n";
    panel.bonds = std::move(paths.text());
    return panel;
}

}  // namespace picture
