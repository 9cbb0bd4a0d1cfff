#pragma once
// What a picture shows: a run's first geometry as read and as written, and
// the turn between them.

#include "geometry/coordinates.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picture {

inline constexpr std::size_t atom_limit = 20000;       // atoms drawn at most, the first in file order
inline constexpr std::size_t title_bytes_kept = 1024;  // a caller keeps at most this many bytes of the title
inline constexpr std::size_t title_characters = 200;   // shown, then "…" (1024 bytes hold at least 256)

struct Atom {
    std::int32_t leading;
    double x, y, z;
};

struct Scene {
    std::string title;         // as read: any bytes, at most title_bytes_kept
    bool title_cut = false;    // the title went on beyond what `title` holds
    std::vector<Atom> before;  // as read, in file order, at most atom_limit
    std::vector<Atom> after;   // the same atoms as the output holds them (written with 6 decimals, read back)
    std::int64_t atoms_beyond_limit = 0;  // atoms of the geometry not in the vectors
    geometry::Axis axis = geometry::Axis::x;
    std::string angle_text;  // degrees as the user gave it (any bytes)
};

}  // namespace picture
