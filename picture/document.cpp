/*
 * Runs the whole drawing: it picks the atoms, fits one view to them, finds one set of bonds, draws
 * both panels and writes them with shared definitions and the caption into one SVG text. The view
 * and the bonds depend on the chosen atoms, and the panels on all three, which sets the order of
 * the calls. When the text is over the limit, the panels already drawn are assembled again with
 * fewer bonds, or a short note replaces the picture.
 */
#include "picture/document.h"

#include "picture/axis_cross.h"
#include "picture/caption.h"
#include "picture/drawn.h"
#include "picture/elements.h"
#include "picture/legend.h"
#include "picture/panel.h"
#include "picture/style.h"
#include "picture/svg.h"
#include "picture/svg_text.h"
#include "picture/view.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace picture {

namespace {

// Moves each 8-bit channel of rgb towards the same channel of other: share 0 gives rgb, share 1
// gives other. A channel of 128 mixed half way to 255 is 191.5 and rounds to 192. The share must
// stay within 0 to 1, or a channel would spill into its neighbour's bits.
std::uint32_t mix(std::uint32_t rgb, std::uint32_t other, double share)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = rgb >> shift & 0xFF, b = other >> shift & 0xFF;
        result |= static_cast<std::uint32_t>(std::lround(a + (b - a) * share)) << shift;
    }
    return result;
}

// The id, g and the style's number, must match the fill that definitions gives the disc of the
// same style.
void gradient(Svg& svg, const Style& style)
{
    svg << "<radialGradient id=\"g";
    svg.integer(style.number) << "\" " << look::disc_light << '>';
    for (const look::Stop& stop : look::disc_stops) {
        svg << "<stop offset=\"" << stop.offset << "\" stop-color=\"";
        svg.colour(mix(style.colour, stop.towards, stop.share)) << "\"/>";
    }
    svg << "</radialGradient>\n";
}

// One gradient and one disc of each style drawn, for the panels to use.
void definitions(Svg& svg, const std::vector<Drawn>& drawn, const View& view)
{
    svg << "<defs>\n<clipPath id=\"panel\"><rect width=\"";
    svg.number(panel_size) << "\" height=\"";
    svg.number(panel_size) << "\"/></clipPath>\n";
    // Indexed by style number, with slot 0 for leading integers that are no element. Walking the
    // slots in order writes a style once however many atoms share it, and makes the result
    // independent of the atoms' order.
    std::array<bool, element_count + 1> used{};
    for (const Drawn& d : drawn)
        used[static_cast<std::size_t>(d.style.number)] = true;
    for (std::int32_t number = 0; number <= element_count; ++number) {
        if (!used[static_cast<std::size_t>(number)])
            continue;
        // Slot 0 is no atomic number, so its style is fetched through -1, which lies outside the
        // table as well.
        const Style style = style_of(number == 0 ? -1 : number);
        gradient(svg, style);
        const DiscSize size = disc_size(style, view);
        svg << "<circle id=\"a";
        svg.integer(style.number) << "\" r=\"";
        svg.number(size.radius) << "\" fill=\"url(#g";
        svg.integer(style.number) << ")\" stroke=\"" << look::disc_outline << "\" stroke-opacity=\""
                                  << look::disc_outline_opacity << "\" stroke-width=\"";
        svg.number(size.outline) << "\"/>\n";
    }
    svg << "</defs>\n";
}

// A panel under its label: bonds, discs over them, clipped; the axis cross.
void panel_group(Svg& svg, const Scene& scene, const View& view, const Panel& panel, std::size_t side, bool empty)
{
    constexpr double label_rise = 12;  // the label's baseline above the panel
    svg << "<text x=\"";
    svg.number(panel_left[side]) << "\" y=\"";
    svg.number(panel_top - label_rise) << "\" font-size=\"";
    svg.number(look::panel_label_size) << "\" fill=\"" << look::panel_label_fill << "\">"
                                       << (side == 0 ? "before" : "after") << "</text>\n<g transform=\"translate(";
    svg.number(panel_left[side]) << ' ';
    svg.number(panel_top) << ")\">\n<rect width=\"";
    svg.number(panel_size) << "\" height=\"";
    svg.number(panel_size) << "\" fill=\"" << look::panel_fill << "\" stroke=\"" << look::panel_edge << "\"/>\n";
    if (empty) {
        svg << "<text x=\"";
        svg.number(panel_size / 2) << "\" y=\"";
        svg.number(panel_size / 2 + 6) << "\" font-size=\"";
        svg.number(look::no_atoms_size) << "\" fill=\"" << look::no_atoms_fill
                                        << "\" text-anchor=\"middle\">no atoms</text>\n";
    } else {
        svg << "<g clip-path=\"url(#panel)\">\n";
        // The stroke settings stand once on the group instead of on each path. This wrapper is
        // written only when there are bonds, which render_svg has to allow for when it measures a
        // picture without them.
        if (!panel.bonds.empty()) {
            svg << "<g fill=\"none\" stroke=\"" << look::bond_colour << "\" stroke-linecap=\"round\" stroke-width=\"";
            svg.number(bond_stroke(view)) << "\">\n" << panel.bonds << "</g>\n";
        }
        svg << panel.discs << "</g>\n";
    }
    axis_cross(svg, scene.axis);
    svg << "</g>\n";
}

// Used for the full picture, for measuring it without bonds and for the shortened one, so the
// measured size holds for what is finally written.
std::string assemble(const Scene& scene, const std::vector<Drawn>& drawn, const View& view,
                     const std::array<Panel, 2>& panels, const Caption& caption)
{
    Svg svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"";
    svg.number(picture_width) << "\" height=\"";
    svg.number(caption.height) << "\" viewBox=\"0 0 ";
    svg.number(picture_width) << ' ';
    svg.number(caption.height) << "\" font-family=\"" << look::fonts << "\">\n";
    svg << "<title>" << xml_escaped(svg_characters(scene.title, title_characters, scene.title_cut)) << "</title>\n";
    definitions(svg, drawn, view);
    // SVG paints in document order, so the background has to come before the panels.
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"" << look::background << "\"/>\n";
    for (std::size_t side = 0; side < 2; ++side)
        panel_group(svg, scene, view, panels[side], side, drawn.empty());
    svg << caption.text << "</svg>\n";
    return std::move(svg.text());
}

// All that is left of a picture too large: a note of the picture's width.
std::string too_large(std::size_t byte_limit)
{
    constexpr double height = 80, text_size = look::too_large_size;
    Svg svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    svg.number(picture_width) << "\" height=\"";
    svg.number(height) << "\" viewBox=\"0 0 ";
    svg.number(picture_width) << ' ';
    svg.number(height) << "\">\n<rect width=\"";
    svg.number(picture_width) << "\" height=\"";
    svg.number(height) << "\" fill=\"" << look::background << "\"/>\n<text x=\"";
    svg.number(margin) << "\" y=\"";
    // Capitals stand some two thirds of the size: their middle on the picture's.
    svg.number(height / 2 + text_size / 3) << "\" font-size=\"";
    svg.number(text_size) << "\" font-family=\"" << look::fonts << "\">The picture would be larger than ";
    svg.integer(static_cast<std::int64_t>(byte_limit)) << " bytes.</text>\n</svg>\n";
    return std::move(svg.text());
}

}  // namespace

std::string render_svg(const Scene& scene)
{
    return render_svg(scene, size_limit);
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
    lines.push_back(note("bonds left out to keep the picture under " + std::to_string(byte_limit) + " bytes"));
    // The note adds bytes and height, so the caption is made again before anything is measured.
    const Caption noted = caption(lines, legend);
    // A copy, because the paths in panels are still needed to fill the room found below.
    std::array<Panel, 2> bare = panels;
    for (Panel& panel : bare)
        panel.bonds.clear();
    // An upper bound for the wrapper that panel_group writes around the bonds. It must grow if
    // that element does, or the result could pass the limit.
    constexpr std::size_t bond_group = 160;  // the element around a panel's paths
    const std::size_t without_bonds = assemble(scene, chosen.drawn, view, bare, noted).size();
    // Besides choosing the note, this keeps the unsigned subtractions below from wrapping: past
    // it, half of what is left is at least bond_group.
    if (without_bonds + 2 * bond_group > byte_limit)
        return too_large(byte_limit);
    // With a limit of 10000 and 6000 bytes without bonds, each panel gets 2000 - 160 = 1840 bytes
    // of paths. Room that one panel does not use is not passed to the other.
    const std::size_t room = (byte_limit - without_bonds) / 2 - bond_group;
    for (std::size_t side = 0; side < 2; ++side) {
        const std::string& paths = panels[side].bonds;
        // Finds the last path that starts at or before room and cuts in front of it, so the kept
        // text ends with a whole path. With paths starting at 0, 300 and 600, 700 bytes in all and
        // room 650, the cut is at 600 and two paths stay.
        const std::size_t end = paths.size() <= room ? paths.size() : paths.rfind("<path ", room);
        bare[side].bonds = paths.substr(0, end == std::string::npos ? 0 : end);
    }
    return assemble(scene, chosen.drawn, view, bare, noted);
}

}  // namespace picture
