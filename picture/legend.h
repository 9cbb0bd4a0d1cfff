#pragma once
// The legend: each leading integer drawn, ascending, with its disc and its
// element's symbol, in rows across the picture.

#include "picture/drawn.h"
#include "picture/svg.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

struct Legend {
    std::vector<std::int32_t> shown;  // at most legend_limit
    std::size_t more = 0;             // values beyond those
};

Legend legend_of(const std::vector<Drawn>& drawn);

// Writes the entries in rows from `top`; the y below the last row.
double write_legend(Svg& svg, const Legend& legend, double top);

}  // namespace picture
