#include "picture/bonds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace picture {

namespace {

struct Cell {
    std::int64_t x, y, z;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend auto operator<=>(const Cell&, const Cell&) = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const
    {
        // Odd multipliers spread neighbouring cells over the table.
        const auto mix = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15u
                         ^ static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Fu
                         ^ static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9u;
        return static_cast<std::size_t>(mix ^ mix >> 29);
    }
};

// Cell numbers far beyond any molecule's extent share the last cell; the
// search stays bounded there by `examined_per_atom`.
constexpr double last_cell = 0x1p62;

std::int64_t cell_number(double coordinate, double cell_size)
{
    const double q = std::floor(coordinate / cell_size);
    if (q > last_cell)
        return static_cast<std::int64_t>(last_cell);
    return static_cast<std::int64_t>(q >= -last_cell ? q : -last_cell);  // NaN too
}

struct Proposal {
    double distance2;
    std::uint32_t partner;
};

// The `bonds_per_atom` nearest partners so far, nearest first.
class Nearest {
public:
    void offer(double distance2, std::uint32_t partner)
    {
        const Proposal p{distance2, partner};
        const auto before = [](const Proposal& a, const Proposal& b) {
            return a.distance2 < b.distance2 || (a.distance2 == b.distance2 && a.partner < b.partner);
        };
        if (size_ == bonds_per_atom && !before(p, kept_[size_ - 1]))
            return;
        std::size_t i = size_ < bonds_per_atom ? size_++ : size_ - 1;
        for (; i > 0 && before(p, kept_[i - 1]); --i)
            kept_[i] = kept_[i - 1];
        kept_[i] = p;
    }
    std::span<const Proposal> kept() const { return {kept_.data(), size_}; }

private:
    std::array<Proposal, bonds_per_atom> kept_{};
    std::size_t size_ = 0;
};

struct Candidate {
    double distance2;
    Bond bond;
};

// The atoms by cell, each occupied cell's atoms in file order.
class CellGrid {
public:
    CellGrid(std::span<const BondAtom> atoms, double cell_size) : cell_of_(atoms.size())
    {
        const std::size_t n = atoms.size();
        std::vector<std::pair<Cell, std::uint32_t>> by_cell(n);
        for (std::size_t i = 0; i < n; ++i) {
            const BondAtom& a = atoms[i];
            cell_of_[i] = {cell_number(a.x, cell_size), cell_number(a.y, cell_size), cell_number(a.z, cell_size)};
            by_cell[i] = {cell_of_[i], static_cast<std::uint32_t>(i)};
        }
        std::sort(by_cell.begin(), by_cell.end());
        members_.reserve(n);
        for (const auto& [cell, i] : by_cell)
            members_.push_back(i);
        runs_.reserve(n);
        for (std::size_t start = 0, end; start < n; start = end) {
            for (end = start + 1; end < n && by_cell[end].first == by_cell[start].first; ++end) {
            }
            runs_.emplace(by_cell[start].first, std::pair{start, end});
        }
    }

    const Cell& cell_of(std::size_t atom) const { return cell_of_[atom]; }

    std::span<const std::uint32_t> atoms_in(const Cell& cell) const
    {
        const auto run = runs_.find(cell);
        if (run == runs_.end())
            return {};
        return std::span(members_).subspan(run->second.first, run->second.second - run->second.first);
    }

private:
    std::vector<Cell> cell_of_;
    std::vector<std::uint32_t> members_;  // by cell
    std::unordered_map<Cell, std::pair<std::size_t, std::size_t>, CellHash> runs_;  // a cell's span of members_
};

// Own cell first, then the 26 around it.
constexpr std::array<Cell, 27> neighbourhood = [] {
    std::array<Cell, 27> offsets{};
    std::size_t count = 1;
    for (std::int64_t dz = -1; dz <= 1; ++dz)
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0 || dz != 0)
                    offsets[count++] = {dx, dy, dz};
    return offsets;
}();

// Atom i's nearest partners under the distance rule.
Nearest nearest_partners(std::span<const BondAtom> atoms, const CellGrid& grid, std::size_t i,
                         BondSearchWork& work)
{
    const double shortest2 = shortest_bond * shortest_bond;
    const BondAtom& a = atoms[i];
    const Cell& home = grid.cell_of(i);
    Nearest nearest;
    std::size_t examined = 0;
    const auto counted = [&] {
        work.pairs_examined += examined;
        return nearest;
    };
    for (const Cell& offset : neighbourhood) {
        for (const std::uint32_t j : grid.atoms_in({home.x + offset.x, home.y + offset.y, home.z + offset.z})) {
            if (examined == examined_per_atom)
                return counted();
            if (j == i)
                continue;
            ++examined;
            const BondAtom& b = atoms[j];
            const double reach = bond_tolerance * (a.covalent_radius + b.covalent_radius);
            const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            // Far apart in one coordinate: no square that could overflow.
            if (std::abs(dx) >= reach || std::abs(dy) >= reach || std::abs(dz) >= reach)
                continue;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 >= shortest2 && d2 < reach * reach)
                nearest.offer(d2, j);
        }
    }
    return counted();
}

// Each atom's nearest partners, as bonds proposed.
std::vector<Candidate> proposals(std::span<const BondAtom> atoms, const CellGrid& grid, BondSearchWork& work)
{
    std::vector<Candidate> candidates;
    candidates.reserve(atoms.size() * 4);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const auto self = static_cast<std::uint32_t>(i);
        const Nearest nearest = nearest_partners(atoms, grid, i, work);
        for (const Proposal& p : nearest.kept())
            candidates.push_back({p.distance2, {std::min(self, p.partner), std::max(self, p.partner)}});
    }
    return candidates;
}

// The proposals taken shortest first while both atoms have fewer than
// bonds_per_atom bonds.
std::vector<Bond> accepted(std::vector<Candidate> candidates, std::size_t atom_count)
{
    // A pair proposed from both ends has the same distance: neighbours once sorted.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.distance2 != b.distance2)
            return a.distance2 < b.distance2;
        return a.bond.first != b.bond.first ? a.bond.first < b.bond.first : a.bond.second < b.bond.second;
    });
    std::vector<std::size_t> bonds_of(atom_count, 0);
    std::vector<Bond> bonds;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Bond bond = candidates[k].bond;
        if (k > 0 && candidates[k - 1].bond == bond)
            continue;
        if (bonds_of[bond.first] < bonds_per_atom && bonds_of[bond.second] < bonds_per_atom) {
            ++bonds_of[bond.first];
            ++bonds_of[bond.second];
            bonds.push_back(bond);
        }
    }
    return bonds;
}

}  // namespace

std::vector<Bond> find_bonds(std::span<const BondAtom> atoms, BondSearchWork* work)
{
    BondSearchWork unseen;
    if (!work)
        work = &unseen;
    double largest = 0;
    for (const BondAtom& a : atoms)
        largest = std::max(largest, a.covalent_radius);
    if (atoms.size() < 2 || !(largest > 0))
        return {};
    // No bond is longer than a cell, with room to spare for the rounding of
    // coordinate / cell_size: partners lie in neighbouring cells while the
    // coordinates stay within 2^40 cells of the origin.
    const double cell_size = 2 * bond_tolerance * largest * (1 + 0x1p-10);
    std::vector<Bond> bonds = accepted(proposals(atoms, CellGrid(atoms, cell_size), *work), atoms.size());
    std::sort(bonds.begin(), bonds.end(), [](const Bond& a, const Bond& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return bonds;
}

}  // namespace picture
