#pragma once
// One atom line in either layout.
//
//   plain:      "   1    0.500000   -1.250000   10.000000"
//   bond table: the same, then "   2   1   0   0   0   0   0      1.5000"

#include "geometry/atom_layout.h"
#include "geometry/rotation.h"
#include "geometry/text_file.h"

#include <array>
#include <cstdint>

namespace geometry {

struct AtomRecord {
    std::int32_t leading = 0;
    double x = 0, y = 0, z = 0;
    std::array<std::int32_t, 7> bonds{};  // bond-table layout only
    double last = 0;                      // bond-table layout only
};

// Every field is read even when an earlier one was malformed; then the rest
// of the line is skipped.
AtomRecord read_atom(TextFile& file, AtomLayout layout);
void read_atom(TextFile& file, AtomLayout layout, AtomRecord& atom);
void write_atom(TextFile& file, AtomLayout layout, const AtomRecord& atom);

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
