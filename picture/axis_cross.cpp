#include "picture/axis_cross.h"

#include <string>

namespace picture {

namespace {

constexpr char accent[] = "#1c5fb8";

}  // namespace

// Origin at 34, 366, arms of 34.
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

}  // namespace picture
