#include "picture/legend.h"

#include "picture/elements.h"
#include "picture/style.h"

#include <algorithm>
#include <string>

namespace picture {

namespace {

constexpr std::size_t legend_limit = 40;  // entries; more is no molecule

// In pixels. An entry is a disc, its label and a gap; entries flow in rows.
constexpr double row_height = 22;
constexpr double text_size = look::legend_size;  // the label's baseline this far below the row's top
constexpr double character_width = 8;            // about, of an ASCII label at text_size
constexpr double disc_radius = 7;
constexpr double disc_centre = disc_radius + 1;  // from the row's top and the entry's left, outline inside
constexpr double label_indent = 22;              // the disc and the space after it
constexpr double entry_gap = 16;

std::string legend_label(std::int32_t leading)
{
    std::string label = std::to_string(leading);
    if (const Element* e = element(leading))
        label = label + ' ' + e->symbol;
    return label;
}

}  // namespace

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

double write_legend(Svg& svg, const Legend& legend, double top)
{
    double x = margin, y = top;
    const auto entry = [&](const std::string& text, const Style* style) {
        const double indent = style ? label_indent : 0;
        const double width = indent + character_width * static_cast<double>(text.size()) + entry_gap;
        if (x + width > picture_width - margin && x > margin) {
            x = margin;
            y += row_height;
        }
        if (style) {
            svg << "<circle cx=\"";
            svg.number(x + disc_centre) << "\" cy=\"";
            svg.number(y + disc_centre) << "\" r=\"";
            svg.number(disc_radius) << "\" fill=\"url(#g";
            svg.integer(style->number) << ")\" stroke=\"" << look::disc_outline << "\" stroke-opacity=\""
                                       << look::disc_outline_opacity << "\" stroke-width=\"" << look::legend_outline_width
                                       << "\"/>\n";
        }
        svg << "<text x=\"";
        svg.number(x + indent) << "\" y=\"";
        svg.number(y + text_size) << "\" font-size=\"";
        svg.number(text_size) << "\" fill=\"" << look::legend_fill << "\">" << text << "</text>\n";
        x += width;
    };
    for (std::int32_t leading : legend.shown) {
        const Style style = style_of(leading);
        entry(legend_label(leading), &style);
    }
    if (legend.more > 0)
        entry("and " + std::to_string(legend.more) + " more", nullptr);
    return y + row_height;
}

}  // namespace picture
