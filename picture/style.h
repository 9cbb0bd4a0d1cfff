#pragma once
// The picture's style: where its parts stand, how they look, and what a
// disc looks like (its element's, or the unknown grey for a leading integer
// that is no atomic number).

#include "picture/elements.h"

#include <cstdint>

namespace picture {

// Where the parts of a picture stand, in the SVG's pixels: two square
// panels side by side (before, after) under their labels, the caption below
// them; each panel's centre is the view's centre.
inline constexpr double margin = 20;  // around everything
inline constexpr double panel_size = 400;
inline constexpr double panel_gap = 2 * margin;
inline constexpr double panel_top = 40;  // room for a panel's label above it
inline constexpr double panel_left[2] = {margin, margin + panel_size + panel_gap};  // before, after
inline constexpr double picture_width = panel_left[1] + panel_size + margin;

// How the parts look: colours, strokes and opacities as the SVG's
// attributes spell them, font sizes in pixels.
namespace look {

inline constexpr char fonts[] = "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif";  // the viewer has one
inline constexpr char background[] = "#fff";

// A panel, its label above it, and the note of a panel without atoms.
inline constexpr char panel_fill[]           = "#f7f8fa";
inline constexpr char panel_edge[]           = "#c5cad3";
inline constexpr double panel_label_size     = 15;
inline constexpr char panel_label_fill[]     = "#333";
inline constexpr double no_atoms_size        = 16;
inline constexpr char no_atoms_fill[]        = "#666";

// Bonds, and the outline of every disc, the legend's too; a panel's
// outline and bonds are as wide as the view makes them.
inline constexpr char bond_colour[]          = "#7d8288";
inline constexpr char disc_outline[]         = "#000";
inline constexpr char disc_outline_opacity[] = ".35";
inline constexpr char legend_outline_width[] = ".6";

// The axis cross: the turn's axis in the accent, its label bold.
inline constexpr char accent[]               = "#1c5fb8";
inline constexpr char turn_axis_width[]      = "2.4";
inline constexpr char axis_colour[]          = "#555";
inline constexpr char axis_width[]           = "1.2";
inline constexpr char axis_label_fill[]      = "#444";
inline constexpr double axis_label_size      = 13;
inline constexpr char origin_ring_fill[]     = "#fff";

// The caption and the legend.
inline constexpr double caption_size         = 14;  // the title and the turn
inline constexpr char caption_fill[]         = "#111";
inline constexpr double note_size            = 13;  // what was left out, how the legend reads
inline constexpr char note_fill[]            = "#444";
inline constexpr double legend_size          = 13;
inline constexpr char legend_fill[]          = "#111";
inline constexpr double too_large_size       = 15;  // all that is left of a picture too large

// A disc's shading, a radial gradient lit from the upper left: at each
// stop the element's colour mixed `share` of the way towards `towards`.
inline constexpr char disc_light[] = R"(cx=".42" cy=".4" r=".62" fx=".32" fy=".28")";
struct Stop {
    const char* offset;
    std::uint32_t towards;  // 0xRRGGBB
    double share;
};
inline constexpr Stop disc_stops[] = {
    {"0",   0xFFFFFF, 0.7},   // the highlight
    {".45", 0xFFFFFF, 0},     // the colour itself
    {"1",   0x000000, 0.45},  // the shade
};

}  // namespace look

struct Style {
    std::int32_t number;  // the atomic number, or 0 for none
    std::uint32_t colour;
    double covalent_radius;
};

inline Style style_of(std::int32_t leading)
{
    if (const Element* e = element(leading))
        return {leading, e->colour, e->covalent_radius};
    return {0, unknown_colour, unknown_radius};
}

}  // namespace picture
