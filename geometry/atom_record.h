#pragma once
// The fields of one atom line in memory, and their turn.

#include "geometry/rotation.h"

#include <array>
#include <cstdint>

namespace geometry {

struct AtomRecord {
    std::int32_t leading = 0;
    double x = 0, y = 0, z = 0;
    std::array<std::int32_t, 7> bonds{};  // bond-table layout only
    double last = 0;                      // bond-table layout only
};

// Turns the atom's coordinates where the record holds them; throws as
// rotate() does.
inline void turn_atom(Axis axis, const Turn& turn, AtomRecord& atom)
{
    const Point turned = rotate(axis, turn, {atom.x, atom.y, atom.z});
    atom.x = turned.x;
    atom.y = turned.y;
    atom.z = turned.z;
}

}  // namespace geometry
