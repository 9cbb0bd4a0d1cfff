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

double pixels(std::int64_t tenths)
{
    return static_cast<double>(tenths) / 10;
}

// Tenths lie within +-1e7 (tenths_of): 26 bits each.
std::uint64_t spot_key(const Spot& s)
{
    return static_cast<std::uint64_t>(s.x + (1 << 25)) << 26 | static_cast<std::uint64_t>(s.y + (1 << 25));
}

// Within a panel's reach, 16 bits a coordinate make a line's key.
std::uint64_t line_key(const Spot& a, const Spot& b)
{
    const auto bits = [](std::int64_t t) { return static_cast<std::uint64_t>(std::clamp<std::int64_t>(t + 20000, 0, 0xFFFF)); };
    return bits(a.x) << 48 | bits(a.y) << 32 | bits(b.x) << 16 | bits(b.y);
}

constexpr double slack = 0.01;  // pixels, for the rounding of what the renderer is given

// The atoms as one panel shows them.
struct PanelAtoms {
    const std::vector<Drawn>& drawn;
    const View& view;
    int side;

    const geometry::Point& at(std::size_t atom) const { return drawn[atom].at[side]; }
    Spot spot(std::size_t atom) const { return {Svg::tenths_of(view.x(at(atom).x)), Svg::tenths_of(view.y(at(atom).y))}; }
};

// Nearest last; atoms at one depth in file order.
std::vector<std::size_t> back_to_front(const PanelAtoms& panel)
{
    std::vector<std::size_t> order(panel.drawn.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return panel.at(a).z < panel.at(b).z; });
    return order;
}

// The discs that show, front to back: each covers what it hides of the
// discs and bonds behind it.
std::vector<std::size_t> discs_shown(const PanelAtoms& panel, const std::vector<std::size_t>& order, Coverage& coverage)
{
    std::array<DiscSize, element_count + 1> sizes{};
    for (const Drawn& d : panel.drawn)
        sizes[static_cast<std::size_t>(d.style.number)] = disc_size(d.style, panel.view);
    std::vector<std::size_t> shown;
    std::unordered_set<std::uint64_t> same;
    same.reserve(order.size());
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        const Spot s = panel.spot(*i);
        const auto number = static_cast<std::size_t>(panel.drawn[*i].style.number);
        if (!same.insert(spot_key(s) | static_cast<std::uint64_t>(number) << 52).second)
            continue;
        const double x = pixels(s.x), y = pixels(s.y);
        const DiscSize& size = sizes[number];
        if (coverage.hides_disc(x, y, size.radius + size.outline / 2 + slack))
            continue;
        coverage.cover_disc(x, y, size.radius - slack);
        shown.push_back(*i);
    }
    return shown;
}

// <use> elements, back to front.
std::string disc_elements(const PanelAtoms& panel, const std::vector<std::size_t>& shown)
{
    Svg discs;
    for (auto i = shown.rbegin(); i != shown.rend(); ++i) {
        const Spot s = panel.spot(*i);
        discs << "<use xlink:href=\"#a";
        discs.integer(panel.drawn[*i].style.number) << "\" x=\"";
        discs.tenths(s.x) << "\" y=\"";
        discs.tenths(s.y) << "\"/>\n";
    }
    return std::move(discs.text());
}

// Lines "M x y l dx dy" in paths of up to `bonds_per_path`: a renderer
// strokes one path of 80,000 lines several times slower than many short ones.
class BondPaths {
public:
    void add(const Spot& a, const Spot& b)
    {
        if (in_path_ == bonds_per_path) {
            svg_ << "\"/>\n";
            in_path_ = 0;
        }
        if (in_path_++ == 0)
            svg_ << "<path d=\"";
        svg_ << 'M';
        svg_.tenths(a.x) << ' ';
        svg_.tenths(a.y) << 'l';
        svg_.tenths(b.x - a.x) << ' ';
        svg_.tenths(b.y - a.y);
    }

    std::string finish()
    {
        if (in_path_ > 0)
            svg_ << "\"/>\n";
        return std::move(svg_.text());
    }

private:
    static constexpr std::size_t bonds_per_path = 500;
    Svg svg_;
    std::size_t in_path_ = 0;
};

// Each bond once, from the left end, unless the discs hide it.
std::string bond_elements(const PanelAtoms& panel, const std::vector<Bond>& bonds, const Coverage& coverage)
{
    const double half_stroke = bond_stroke(panel.view) / 2 + slack;
    BondPaths paths;
    std::unordered_set<std::uint64_t> drawn_lines;
    drawn_lines.reserve(bonds.size());
    for (const Bond& bond : bonds) {
        Spot a = panel.spot(bond.first);
        Spot b = panel.spot(bond.second);
        if (a == b)
            continue;
        if (b.x < a.x || (b.x == a.x && b.y < a.y))
            std::swap(a, b);
        if (!drawn_lines.insert(line_key(a, b)).second)
            continue;
        if (coverage.hides_line(pixels(a.x), pixels(a.y), pixels(b.x), pixels(b.y), half_stroke))
            continue;
        paths.add(a, b);
    }
    return paths.finish();
}

}  // namespace

// Discs are chosen front to back and drawn back to front. A disc that a
// nearer one of the same style at the same spot covers exactly, or that
// nearer discs hide (coverage.h), is left out; so is a bond that the discs
// hide, bonds being drawn under every disc.
Panel draw_panel(const std::vector<Drawn>& drawn, const std::vector<Bond>& bonds, const View& view, int side)
{
    const PanelAtoms panel{drawn, view, side};
    Coverage coverage(static_cast<int>(panel_size), static_cast<int>(panel_size));
    const std::vector<std::size_t> shown = discs_shown(panel, back_to_front(panel), coverage);
    return {disc_elements(panel, shown), bond_elements(panel, bonds, coverage)};
}

}  // namespace picture
