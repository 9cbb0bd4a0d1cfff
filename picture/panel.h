#pragma once
// What one panel draws: the discs, back to front over the bonds, less what
// nearer discs hide (coverage.h), so that crowds of atoms stay small and
// quick to show.

#include "picture/bonds.h"
#include "picture/drawn.h"
#include "picture/view.h"

#include <string>
#include <vector>

namespace picture {

struct Panel {
    std::string discs;  // <use> elements
    std::string bonds;  // <path> elements
};

// side: 0 before, 1 after.
Panel draw_panel(const std::vector<Drawn>& drawn, const std::vector<Bond>& bonds, const View& view, int side);

}  // namespace picture
