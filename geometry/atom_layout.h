#pragma once

namespace geometry {

// plain: leading integer, x, y, z.
// bond_table: the same, then seven integers and a final real.
enum class AtomLayout { plain, bond_table };

}  // namespace geometry
