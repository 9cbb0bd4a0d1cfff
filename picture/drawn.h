#pragma once
// The atoms a picture draws: those finite in both panels, up to atom_limit,
// and the count of what was left out; one set of bonds for both panels.

#include "geometry/coordinates.h"
#include "picture/bonds.h"
#include "picture/scene.h"
#include "picture/style.h"

#include <cstdint>
#include <vector>

namespace picture {

// An atom drawn in both panels.
struct Drawn {
    std::int32_t leading;
    Style style;
    geometry::Point at[2];  // before, after
};

struct Chosen {
    std::vector<Drawn> drawn;
    std::int64_t beyond_limit = 0;
    std::int64_t non_finite = 0;
};

Chosen choose(const Scene& scene);

// From the coordinates as read, so that the rounding of the output cannot
// make a bond differ between the panels.
std::vector<Bond> bonds_of(const std::vector<Drawn>& drawn);

}  // namespace picture
