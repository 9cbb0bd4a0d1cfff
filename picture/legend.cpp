#include "picture/legend.h"

#include "picture/elements.h"
#include "picture/layout.h"
#include "picture/style.h"

#include <algorithm>
#include <string>

namespace picture {

namespace {

constexpr std::size_t legend_limit = 40;  // entries; more is no molecule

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
    return y + 22;
}

}  // namespace picture
