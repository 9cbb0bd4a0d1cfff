/*
 * Pairs the atoms of both geometries by index, filters them and hands the survivors' first
 * positions to the bond search. Bond indices therefore refer to the drawn list, which no longer
 * matches the scene's numbering once an atom is dropped.
 */
#include "picture/drawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace picture {

Chosen choose(const Scene& scene)
{
    Chosen chosen;
    const std::size_t given = std::min(scene.before.size(), scene.after.size());
    const std::size_t taken = std::min(given, atom_limit);
    const auto extra = static_cast<std::int64_t>(given - taken);
    const std::int64_t told = std::max<std::int64_t>(scene.atoms_beyond_limit, 0);
    // Compares by subtraction because told + extra itself could overflow; the count then stays at
    // the largest value. A negative count from the scene was taken as 0 above.
    chosen.beyond_limit = told > std::numeric_limits<std::int64_t>::max() - extra
                              ? std::numeric_limits<std::int64_t>::max()
                              : told + extra;
    chosen.drawn.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        const Atom& b = scene.before[i];
        const Atom& a = scene.after[i];
        if (std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.z) && std::isfinite(a.x) && std::isfinite(a.y)
            && std::isfinite(a.z))
            chosen.drawn.push_back({b.leading, style_of(b.leading), {{b.x, b.y, b.z}, {a.x, a.y, a.z}}});
        else
            ++chosen.non_finite;
    }
    return chosen;
}

std::vector<Bond> bonds_of(const std::vector<Drawn>& drawn)
{
    std::vector<BondAtom> atoms;
    atoms.reserve(drawn.size());
    for (const Drawn& d : drawn)
        atoms.push_back({d.at[0].x, d.at[0].y, d.at[0].z, d.style.covalent_radius});
    return find_bonds(atoms);
}

}  // namespace picture
