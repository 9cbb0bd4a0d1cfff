#include "picture/picture.h"

#include "picture/bonds.h"
#include "picture/coverage.h"
#include "picture/elements.h"
#include "picture/svg_text.h"
#include "geometry/atom_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace picture {

namespace {

constexpr double margin = 20;
constexpr double inset = 24;          // from a panel's edge to the farthest disc
constexpr double most_per_angstrom = 70;  // pixels: a small molecule does not fill a panel
constexpr double disc_share = 0.5;    // a disc's radius, of the covalent radius
constexpr double least_disc = 1.5;    // pixels: a disc stays visible in a huge extent
constexpr double bond_width = 0.16;   // Å
constexpr std::size_t title_line = 60;  // characters: the widest fit the picture
constexpr std::size_t angle_characters = 40;
constexpr std::size_t legend_limit = 40;  // entries; more is no molecule
constexpr char accent[] = "#1c5fb8";       // the turn's axis

// The font the viewer has: these are common on every system.
constexpr char fonts[] = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";

// What one disc looks like: its element, or 0 for a leading integer that is none.
struct Style {
    std::int32_t number;
    std::uint32_t colour;
    double covalent_radius;
};

Style style_of(std::int32_t leading)
{
    if (const Element* e = element(leading))
        return {leading, e->colour, e->covalent_radius};
    return {0, unknown_colour, unknown_radius};
}

// Appends SVG text. Coordinates are written in tenths of a pixel, which no
// eye tells apart and which keeps 20,000 atoms with their bonds small.
class Svg {
public:
    Svg& operator<<(std::string_view text)
    {
        out_ += text;
        return *this;
    }
    Svg& operator<<(char c)
    {
        out_ += c;
        return *this;
    }
    Svg& integer(std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out_.append(digits, end);
        return *this;
    }
    // 12.3, 12, -0.5
    Svg& tenths(std::int64_t t)
    {
        if (t < 0) {
            out_ += '-';
            t = -t;
        }
        integer(t / 10);
        if (t % 10 != 0) {
            out_ += '.';
            out_ += static_cast<char>('0' + t % 10);
        }
        return *this;
    }
    Svg& number(double value) { return tenths(tenths_of(value)); }
    Svg& colour(std::uint32_t rgb)
    {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
        out_ += text;
        return *this;
    }

    static std::int64_t tenths_of(double value)
    {
        return std::llround(std::clamp(value, -1e6, 1e6) * 10);
    }

    std::string& text() { return out_; }

private:
    std::string out_;
};

std::uint32_t mix(std::uint32_t rgb, std::uint32_t other, double share)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = rgb >> shift & 0xFF, b = other >> shift & 0xFF;
        result |= static_cast<std::uint32_t>(std::lround(a + (b - a) * share)) << shift;
    }
    return result;
}

// An atom drawn in both panels.
struct Drawn {
    std::int32_t leading;
    Style style;
    geometry::Point at[2];  // before, after
};

// One scale and centre for both panels; see the header. Halves keep an
// extent such as -1.7e308 to 1.7e308 finite.
struct View {
    double centre_x = 0, centre_y = 0;  // halved
    double twice_scale = 1;              // pixels per Å, doubled
    double scale() const { return twice_scale / 2; }
    double x(double ax) const { return panel_size / 2 + (ax / 2 - centre_x) * twice_scale; }
    double y(double ay) const { return panel_size / 2 - (ay / 2 - centre_y) * twice_scale; }  // SVG's Y points down
};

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

// A disc's radius and outline, in pixels, as written (in tenths).
struct DiscSize {
    double radius, outline;
};

DiscSize disc_size(const Style& style, const View& view)
{
    const double radius = std::max(least_disc, style.covalent_radius * disc_share * view.scale());
    const auto as_written = [](double v) { return static_cast<double>(Svg::tenths_of(v)) / 10; };
    return {as_written(radius), as_written(std::clamp(radius * 0.08, 0.3, 1.0))};
}

double bond_stroke(const View& view)
{
    return static_cast<double>(Svg::tenths_of(std::clamp(bond_width * view.scale(), 0.8, 6.0))) / 10;
}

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

// What a panel draws: discs back to front over the bonds.
struct Panel {
    std::string discs;  // <use> elements
    std::string bonds;  // <path> elements
};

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

// The axis cross in a panel's lower left corner (origin at 34, 366, arms of
// 34), the turn's axis in the accent colour.
void axis_cross(Svg& svg, geometry::Axis turn)
{
    const auto line = [&](geometry::Axis axis) {
        return axis == turn ? std::string(" stroke=\"") + accent + "\" stroke-width=\"2.4\""
                            : std::string(" stroke=\"#555\" stroke-width=\"1.2\"");
    };
    const auto fill = [&](geometry::Axis axis) { return axis == turn ? accent : "#555"; };
    const auto label = [&](geometry::Axis axis) {
        return axis == turn ? std::string(" font-weight=\"bold\" fill=\"") + accent + '"' : std::string(" fill=\"#444\"");
    };
    using geometry::Axis;
    svg << "<g fill=\"none\">\n"
        << "<path d=\"M34 366h28\"" << line(Axis::x) << "/>\n"
        << "<path d=\"M68 366l-8 -4v8z\" fill=\"" << fill(Axis::x) << "\"/>\n"
        << "<path d=\"M34 366v-28\"" << line(Axis::y) << "/>\n"
        << "<path d=\"M34 332l-4 8h8z\" fill=\"" << fill(Axis::y) << "\"/>\n"
        // Z points at the viewer: a point in a ring.
        << "<circle cx=\"34\" cy=\"366\" r=\"5\" fill=\"#fff\"" << line(Axis::z) << "/>\n"
        << "<circle cx=\"34\" cy=\"366\" r=\"1.8\" fill=\"" << fill(Axis::z) << "\"/>\n"
        << "</g>\n<g font-size=\"13\">\n"
        << "<text x=\"72\" y=\"371\"" << label(Axis::x) << ">X</text>\n"
        << "<text x=\"30\" y=\"326\"" << label(Axis::y) << ">Y</text>\n"
        << "<text x=\"14\" y=\"384\"" << label(Axis::z) << ">Z</text>\n</g>\n";
}

const char* axis_name(geometry::Axis axis)
{
    switch (axis) {
    case geometry::Axis::x: return "X";
    case geometry::Axis::y: return "Y";
    case geometry::Axis::z: return "Z";
    }
    return "?";
}

// The atoms drawn, finite in both panels, and what was left out.
struct Chosen {
    std::vector<Drawn> drawn;
    std::int64_t beyond_limit = 0;
    std::int64_t non_finite = 0;
};

Chosen choose(const Scene& scene)
{
    Chosen chosen;
    const std::size_t given = std::min(scene.before.size(), scene.after.size());
    const std::size_t taken = std::min(given, atom_limit);
    const auto extra = static_cast<std::int64_t>(given - taken);
    const std::int64_t told = std::max<std::int64_t>(scene.atoms_beyond_limit, 0);
    chosen.beyond_limit = told > std::numeric_limits<std::int64_t>::max() - extra
                              ? std::numeric_limits<std::int64_t>::max()
                              : told + extra;
    chosen.drawn.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        const Atom& b = scene.before[i];
        const Atom& a = scene.after[i];
        if (std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.z) && std::isfinite(a.x) && std::isfinite(a.y)
            && std::isfinite(a.z))
            chosen.drawn.push_back({b.leading, style_of(b.leading), {{b.x, b.y, b.z}, {a.x, a.y, a.z}}});
        else
            ++chosen.non_finite;
    }
    return chosen;
}

// One set of bonds for both panels, from the coordinates as read, so that
// the rounding of the output cannot make a bond differ between them.
std::vector<Bond> bonds_of(const std::vector<Drawn>& drawn)
{
    std::vector<BondAtom> atoms;
    atoms.reserve(drawn.size());
    for (const Drawn& d : drawn)
        atoms.push_back({d.at[0].x, d.at[0].y, d.at[0].z, d.style.covalent_radius});
    return find_bonds(atoms);
}

// A line of the caption.
struct Line {
    std::string text;  // escaped
    double size;
    bool bold;
    const char* fill;
};

// The title in lines of title_line characters, broken at a blank near the
// end when one is there.
void add_title(std::vector<Line>& lines, const Scene& scene)
{
    const std::u32string title = svg_characters(scene.title, title_characters, scene.title_cut);
    std::u32string_view rest = title;
    while (!rest.empty()) {
        std::size_t take = std::min(rest.size(), title_line);
        if (take < rest.size()) {
            const std::size_t blank = rest.substr(0, take).rfind(U' ');
            if (blank != std::u32string_view::npos && blank > title_line / 2)
                take = blank + 1;
        }
        lines.push_back({xml_escaped(rest.substr(0, take)), 14, true, "#111"});
        rest.remove_prefix(take);
    }
}

// "30° about Z", the angle as the user gave it.
std::string turn_text(const Scene& scene)
{
    std::string_view angle = scene.angle_text;
    while (!angle.empty() && angle.front() == ' ')
        angle.remove_prefix(1);
    while (!angle.empty() && angle.back() == ' ')
        angle.remove_suffix(1);
    return xml_escaped(svg_characters(angle, angle_characters, false)) + "\u00B0 about " + axis_name(scene.axis);
}

std::string count_text(std::int64_t n, const char* one, const char* many)
{
    return std::to_string(n) + (n == 1 ? one : many);
}

std::vector<Line> caption_lines(const Scene& scene, const Chosen& chosen)
{
    std::vector<Line> lines;
    add_title(lines, scene);
    lines.push_back({turn_text(scene), 14, false, "#111"});
    if (chosen.beyond_limit > 0)
        lines.push_back({count_text(chosen.beyond_limit, " atom", " atoms") + " after the first "
                             + std::to_string(atom_limit) + " left out",
                         13, false, "#444"});
    if (chosen.non_finite > 0)
        lines.push_back({count_text(chosen.non_finite, " atom", " atoms") + " with a non-finite coordinate left out",
                         13, false, "#444"});
    return lines;
}

// Each leading integer drawn, ascending: legend_limit of them, and how many more.
struct Legend {
    std::vector<std::int32_t> shown;
    std::size_t more = 0;
};

Legend legend_of(const std::vector<Drawn>& drawn)
{
    std::vector<std::int32_t> values;
    values.reserve(drawn.size());
    for (const Drawn& d : drawn)
        values.push_back(d.leading);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    Legend legend;
    legend.more = values.size() > legend_limit ? values.size() - legend_limit : 0;
    values.resize(std::min(values.size(), legend_limit));
    legend.shown = std::move(values);
    return legend;
}

std::string legend_label(std::int32_t leading)
{
    std::string label = std::to_string(leading);
    if (const Element* e = element(leading))
        label = label + ' ' + e->symbol;
    return label;
}

// The caption's elements and the picture's height below them.
struct Caption {
    std::string text;
    double height;
};

Caption caption(std::vector<Line> lines, const Legend& legend)
{
    // The legend says how it reads the leading integers.
    if (!legend.shown.empty())
        lines.push_back({"leading integer as atomic number:", 13, false, "#444"});
    Svg svg;
    double y = panel_top + panel_size + 8;
    for (const Line& line : lines) {
        y += line.size + 8;
        svg << "<text x=\"";
        svg.number(margin) << "\" y=\"";
        svg.number(y) << "\" font-size=\"";
        svg.number(line.size) << '"';
        if (line.bold)
            svg << " font-weight=\"bold\"";
        svg << " fill=\"" << line.fill << "\">" << line.text << "</text>\n";
    }
    if (legend.shown.empty())
        return {std::move(svg.text()), y + margin};
    y += 8;
    double x = margin;
    // Entries flow in rows; the labels are ASCII, some 8 pixels a character.
    const auto entry = [&](const std::string& text, const Style* style) {
        const double width = (style ? 22 : 0) + 8 * static_cast<double>(text.size()) + 16;
        if (x + width > picture_width - margin && x > margin) {
            x = margin;
            y += 22;
        }
        if (style) {
            svg << "<circle cx=\"";
            svg.number(x + 8) << "\" cy=\"";
            svg.number(y + 8) << "\" r=\"7\" fill=\"url(#g";
            svg.integer(style->number) << ")\" stroke=\"#000\" stroke-opacity=\".35\" stroke-width=\".6\"/>\n";
        }
        svg << "<text x=\"";
        svg.number(x + (style ? 22 : 0)) << "\" y=\"";
        svg.number(y + 13) << "\" font-size=\"13\" fill=\"#111\">" << text << "</text>\n";
        x += width;
    };
    for (std::int32_t leading : legend.shown) {
        const Style style = style_of(leading);
        entry(legend_label(leading), &style);
    }
    if (legend.more > 0)
        entry("and " + std::to_string(legend.more) + " more", nullptr);
    return {std::move(svg.text()), y + 22 + margin};
}

void gradient(Svg& svg, const Style& style)
{
    svg << "<radialGradient id=\"g";
    svg.integer(style.number) << "\" cx=\".42\" cy=\".4\" r=\".62\" fx=\".32\" fy=\".28\">"
                                 "<stop offset=\"0\" stop-color=\"";
    svg.colour(mix(style.colour, 0xFFFFFF, 0.7)) << "\"/><stop offset=\".45\" stop-color=\"";
    svg.colour(style.colour) << "\"/><stop offset=\"1\" stop-color=\"";
    svg.colour(mix(style.colour, 0x000000, 0.45)) << "\"/></radialGradient>\n";
}

// The whole picture: one gradient and one disc per style drawn, the two
// panels (discs over bonds, clipped), the caption.
std::string assemble(const Scene& scene, const std::vector<Drawn>& drawn, const View& view,
                     const std::array<Panel, 2>& panels, const Caption& caption)
{
    Svg svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"";
    svg.number(picture_width) << "\" height=\"";
    svg.number(caption.height) << "\" viewBox=\"0 0 ";
    svg.number(picture_width) << ' ';
    svg.number(caption.height) << "\" font-family=\"" << fonts << "\">\n";
    svg << "<title>" << xml_escaped(svg_characters(scene.title, title_characters, scene.title_cut))
        << "</title>\n<defs>\n<clipPath id=\"panel\"><rect width=\"";
    svg.number(panel_size) << "\" height=\"";
    svg.number(panel_size) << "\"/></clipPath>\n";
    std::array<bool, element_count + 1> used{};
    for (const Drawn& d : drawn)
        used[static_cast<std::size_t>(d.style.number)] = true;
    for (std::int32_t number = 0; number <= element_count; ++number) {
        if (!used[static_cast<std::size_t>(number)])
            continue;
        const Style style = style_of(number == 0 ? -1 : number);
        gradient(svg, style);
        const DiscSize size = disc_size(style, view);
        svg << "<circle id=\"a";
        svg.integer(style.number) << "\" r=\"";
        svg.number(size.radius) << "\" fill=\"url(#g";
        svg.integer(style.number) << ")\" stroke=\"#000\" stroke-opacity=\".35\" stroke-width=\"";
        svg.number(size.outline) << "\"/>\n";
    }
    svg << "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    for (std::size_t side = 0; side < 2; ++side) {
        svg << "<text x=\"";
        svg.number(panel_left[side]) << "\" y=\"";
        svg.number(panel_top - 12) << "\" font-size=\"15\" fill=\"#333\">" << (side == 0 ? "before" : "after")
                                   << "</text>\n<g transform=\"translate(";
        svg.number(panel_left[side]) << ' ';
        svg.number(panel_top) << ")\">\n<rect width=\"";
        svg.number(panel_size) << "\" height=\"";
        svg.number(panel_size) << "\" fill=\"#f7f8fa\" stroke=\"#c5cad3\"/>\n";
        if (drawn.empty()) {
            svg << "<text x=\"";
            svg.number(panel_size / 2) << "\" y=\"";
            svg.number(panel_size / 2 + 6) << "\" font-size=\"16\" fill=\"#666\" text-anchor=\"middle\">no atoms</text>\n";
        } else {
            svg << "<g clip-path=\"url(#panel)\">\n";
            if (!panels[side].bonds.empty()) {
                svg << "<g fill=\"none\" stroke=\"#7d8288\" stroke-linecap=\"round\" stroke-width=\"";
                svg.number(bond_stroke(view)) << "\">\n" << panels[side].bonds << "</g>\n";
            }
            svg << panels[side].discs << "</g>\n";
        }
        axis_cross(svg, scene.axis);
        svg << "</g>\n";
    }
    svg << caption.text << "</svg>\n";
    return std::move(svg.text());
}

std::string too_large(std::size_t byte_limit)
{
    Svg svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"880\" height=\"80\" viewBox=\"0 0 880 80\">\n"
           "<rect width=\"880\" height=\"80\" fill=\"#fff\"/>\n<text x=\"20\" y=\"45\" font-size=\"15\" font-family=\""
        << fonts << "\">The picture would be larger than ";
    svg.integer(static_cast<std::int64_t>(byte_limit)) << " bytes.</text>\n</svg>\n";
    return std::move(svg.text());
}

}  // namespace

std::string render_svg(const Scene& scene)
{
    return render_svg(scene, size_limit);
}

SceneOfFirstGeometry::SceneOfFirstGeometry(geometry::Axis axis, std::string angle_text)
{
    scene_.axis = axis;
    scene_.angle_text = std::move(angle_text);
}

void SceneOfFirstGeometry::title(std::string_view piece)
{
    const std::size_t room = title_bytes_kept - std::min(title_bytes_kept, scene_.title.size());
    scene_.title.append(piece.substr(0, room));
    scene_.title_cut = scene_.title_cut || piece.size() > room;
}

void SceneOfFirstGeometry::atom(const geometry::AtomRecord& read, const geometry::AtomRecord& written)
{
    if (scene_.before.size() == atom_limit) {
        ++scene_.atoms_beyond_limit;
        return;
    }
    using geometry::as_written;
    scene_.before.push_back({read.leading, read.x, read.y, read.z});
    scene_.after.push_back({read.leading, as_written(written.x), as_written(written.y), as_written(written.z)});
}

std::string render_svg(const Scene& scene, std::size_t byte_limit)
{
    const Chosen chosen = choose(scene);
    const View view = view_of(chosen.drawn);
    const std::vector<Bond> bonds = bonds_of(chosen.drawn);
    std::array<Panel, 2> panels;
    for (int side = 0; side < 2; ++side)
        panels[static_cast<std::size_t>(side)] = draw_panel(chosen.drawn, bonds, view, side);
    std::vector<Line> lines = caption_lines(scene, chosen);
    const Legend legend = legend_of(chosen.drawn);

    std::string svg = assemble(scene, chosen.drawn, view, panels, caption(lines, legend));
    if (svg.size() <= byte_limit)
        return svg;
    // Bonds give way first, whole paths, each panel half of what is left.
    lines.push_back({"bonds left out to keep the picture under " + std::to_string(byte_limit) + " bytes", 13, false, "#444"});
    const Caption noted = caption(lines, legend);
    std::array<Panel, 2> bare = panels;
    for (Panel& panel : bare)
        panel.bonds.clear();
    constexpr std::size_t bond_group = 160;  // the element around a panel's paths
    const std::size_t without_bonds = assemble(scene, chosen.drawn, view, bare, noted).size();
    if (without_bonds + 2 * bond_group > byte_limit)
        return too_large(byte_limit);
    const std::size_t room = (byte_limit - without_bonds) / 2 - bond_group;
    for (std::size_t side = 0; side < 2; ++side) {
        const std::string& paths = panels[side].bonds;
        const std::size_t end = paths.size() <= room ? paths.size() : paths.rfind("<path ", room);
        bare[side].bonds = paths.substr(0, end == std::string::npos ? 0 : end);
    }
    return assemble(scene, chosen.drawn, view, bare, noted);
}

}  // namespace picture
