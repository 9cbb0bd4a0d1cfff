#pragma once
// Bonds for the picture, from distances alone (the usual rule of molecular
// viewers): two atoms are bonded when they are closer than 1.2 x the sum of
// their covalent radii, and never when closer than 0.4 Å.
//
// Each atom has at most 8 bonds, its nearest: every atom proposes its 8
// nearest partners (at equal distances the lower index first), and the
// proposals are accepted shortest first while both atoms have fewer than 8
// bonds. A molecule thus keeps every bond of the rule unless one of its
// atoms has more than 8 partners.
//
// A cell grid finds the partners, so the work grows with the atoms, not
// their pairs. Where atoms crowd as in no molecule (thousands within a few
// Å, or at one point), each atom looks at no more than `examined_per_atom`
// others, those of its own cell first, so that the work stays bounded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace picture {

inline constexpr double bond_tolerance = 1.2;
inline constexpr double shortest_bond = 0.4;  // Å
inline constexpr std::size_t bonds_per_atom = 8;
inline constexpr std::size_t examined_per_atom = 2048;

struct BondAtom {
    double x, y, z;         // finite, Å
    double covalent_radius;  // Å
};

struct Bond {
    std::uint32_t first, second;  // indices into the atoms, first < second
    friend bool operator==(const Bond&, const Bond&) = default;
};

// How much a search did: the pairs whose distance it looked at.
struct BondSearchWork {
    std::size_t pairs_examined = 0;
};

// Sorted by first, then second.
std::vector<Bond> find_bonds(std::span<const BondAtom> atoms, BondSearchWork* work = nullptr);

}  // namespace picture
