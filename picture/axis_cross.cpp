#include "picture/axis_cross.h"

#include "picture/style.h"

#include <cstddef>
#include <string>

namespace picture {

namespace {

// In pixels; the origin stands `inset` in from the panel's lower left corner.
constexpr double inset = 34;
constexpr double arm = 34;  // the origin to an arrow's tip
constexpr double head_length = 8, head_half_width = 4;
constexpr double shaft = arm - head_length + 2;  // into the head, so that no seam shows
constexpr double ring = 5, dot = 1.8;             // Z, towards the viewer: a point in a ring

struct Label {
    double x, y;  // from the origin, to the start of the text's baseline
    const char* text;
};
// X beyond its tip, Y above its tip, Z below and left of the ring; the
// letters, 13 pixels high, stand about 9 wide and tall.
constexpr Label labels[] = {{arm + 4, 5, "X"}, {-4, -arm - 6, "Y"}, {-20, 18, "Z"}};

}  // namespace

void axis_cross(Svg& svg, geometry::Axis turn)
{
    const auto line = [&](geometry::Axis axis) {
        return std::string(" stroke=\"") + (axis == turn ? look::accent : look::axis_colour) + "\" stroke-width=\""
             + (axis == turn ? look::turn_axis_width : look::axis_width) + '"';
    };
    const auto fill = [&](geometry::Axis axis) { return axis == turn ? look::accent : look::axis_colour; };
    const auto label = [&](geometry::Axis axis) {
        return axis == turn ? std::string(" font-weight=\"bold\" fill=\"") + look::accent + '"'
                            : std::string(" fill=\"") + look::axis_label_fill + '"';
    };
    const auto point = [&](double px, double py) -> Svg& {
        svg.number(px) << ' ';
        return svg.number(py);
    };
    const double x = inset, y = panel_size - inset;  // the origin
    using geometry::Axis;
    svg << "<g fill=\"none\">\n<path d=\"M";
    point(x, y) << 'h';
    svg.number(shaft) << '"' << line(Axis::x) << "/>\n<path d=\"M";
    point(x + arm, y) << 'l';
    point(-head_length, -head_half_width) << 'v';
    svg.number(2 * head_half_width) << "z\" fill=\"" << fill(Axis::x) << "\"/>\n<path d=\"M";
    point(x, y) << 'v';
    svg.number(-shaft) << '"' << line(Axis::y) << "/>\n<path d=\"M";
    point(x, y - arm) << 'l';
    point(-head_half_width, head_length) << 'h';
    svg.number(2 * head_half_width) << "z\" fill=\"" << fill(Axis::y) << "\"/>\n<circle cx=\"";
    svg.number(x) << "\" cy=\"";
    svg.number(y) << "\" r=\"";
    svg.number(ring) << "\" fill=\"" << look::origin_ring_fill << '"' << line(Axis::z) << "/>\n<circle cx=\"";
    svg.number(x) << "\" cy=\"";
    svg.number(y) << "\" r=\"";
    svg.number(dot) << "\" fill=\"" << fill(Axis::z) << "\"/>\n";
    svg << "</g>\n<g font-size=\"";
    svg.number(look::axis_label_size) << "\">\n";
    for (const Axis axis : {Axis::x, Axis::y, Axis::z}) {
        const Label& l = labels[static_cast<std::size_t>(axis)];
        svg << "<text x=\"";
        svg.number(x + l.x) << "\" y=\"";
        svg.number(y + l.y) << '"' << label(axis) << '>' << l.text << "</text>\n";
    }
    svg << "</g>\n";
}

}  // namespace picture
