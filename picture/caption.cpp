/*
 * Builds the caption in two steps: first a list of styled lines without positions, then their
 * layout as SVG text under the panels. Because the list stays separate, a caller can append a
 * further note and lay everything out again, and the height then follows from the lines present.
 * Text is escaped while the lines are made, and the layout writes it as it stands.
 */
#include "picture/caption.h"

#include "picture/style.h"
#include "picture/svg.h"
#include "picture/svg_text.h"

#include <algorithm>
#include <string_view>

namespace picture {

namespace {

constexpr std::size_t title_line = 60;  // characters: the widest fit the picture
constexpr std::size_t angle_characters = 40;
constexpr double line_gap = 8;  // pixels between a line and the next, or the panels

// The title in lines of title_line characters, broken at a blank near the
// end when one is there.
void add_title(std::vector<Line>& lines, const Scene& scene)
{
    const std::u32string title = svg_characters(scene.title, title_characters, scene.title_cut);
    std::u32string_view rest = title;
    // The title is split while still UTF-32 and each piece is escaped afterwards, so a break
    // cannot fall inside a character or an escape. An empty title adds no line.
    while (!rest.empty()) {
        std::size_t take = std::min(rest.size(), title_line);
        if (take < rest.size()) {
            const std::size_t blank = rest.substr(0, take).rfind(U' ');
            // A blank counts only past the middle, index 30, or a long word would leave a very
            // short line. A blank at 45 gives take = 46 and stays at the line's end; with the last
            // blank at 20 the cut falls at 60, inside the word.
            if (blank != std::u32string_view::npos && blank > title_line / 2)
                take = blank + 1;
        }
        lines.push_back({xml_escaped(rest.substr(0, take)), look::caption_size, true, look::caption_fill});
        rest.remove_prefix(take);
    }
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

}  // namespace

std::vector<Line> caption_lines(const Scene& scene, const Chosen& chosen)
{
    std::vector<Line> lines;
    add_title(lines, scene);
    lines.push_back({turn_text(scene), look::caption_size, false, look::caption_fill});
    if (chosen.beyond_limit > 0)
        lines.push_back(note(count_text(chosen.beyond_limit, " atom", " atoms") + " after the first "
                             + std::to_string(atom_limit) + " left out"));
    if (chosen.non_finite > 0)
        lines.push_back(note(count_text(chosen.non_finite, " atom", " atoms") + " with a non-finite coordinate left out"));
    return lines;
}

Line note(std::string text)
{
    return {std::move(text), look::note_size, false, look::note_fill};
}

// The heading for the legend is added here and not in caption_lines, so that notes appended in
// between stand above it.
Caption caption(std::vector<Line> lines, const Legend& legend)
{
    // The legend says how it reads the leading integers.
    if (!legend.shown.empty())
        lines.push_back(note("leading integer as atomic number:"));
    Svg svg;
    double y = panel_top + panel_size + line_gap;
    for (const Line& line : lines) {
        // SVG places text by its baseline, so each line first moves down by its own size.
        y += line.size + line_gap;  // the baseline
        svg << "<text x=\"";
        svg.number(margin) << "\" y=\"";
        svg.number(y) << "\" font-size=\"";
        svg.number(line.size) << '"';
        if (line.bold)
            svg << " font-weight=\"bold\"";
        svg << " fill=\"" << line.fill << "\">" << line.text << "</text>\n";
    }
    if (!legend.shown.empty())
        y = write_legend(svg, legend, y + line_gap);
    return {std::move(svg.text()), y + margin};
}

}  // namespace picture
