#pragma once
// The first geometry of a run, as it was read and as it was written, for a
// picture of the turn. Bounded whatever the input: a caller says how much of
// the title and how many atoms it keeps.

#include "geometry/rotation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace geometry {

struct FirstGeometry {
    struct Atom {
        std::int32_t leading;
        Point read;
        Point written;  // as the output holds it: written, then read back; NaN where it holds no number
    };
    std::string title;  // the first bytes, as read
    bool title_cut = false;  // the title went on beyond them
    std::vector<Atom> atoms;  // the first atoms, in file order
    std::int64_t atoms_left_out = 0;  // past the limit
};

// A second file that a run writes besides its output, drawn from its first
// geometry once the run has converted at least that one.
struct Picture {
    std::size_t title_bytes = 0;  // kept of the title
    std::size_t atoms = 0;        // kept of the atoms
    std::function<std::string(const FirstGeometry&)> draw;
};

// A coordinate as the output holds it: written with 6 decimals, read back.
double as_written(double coordinate);

}  // namespace geometry
