// The bonds of the picture: the distance rule, the eight nearest, the cell
// grid against all pairs, and the bond tables of real molecules.

#include "picture/bonds.h"
#include "picture/elements.h"
#include "tests/picture/turned_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using picture::Bond;
using picture::BondAtom;
using picture::find_bonds;

// The pointer from element() is followed unchecked, so number must be one the element table knows.
double radius(int number)
{
    return picture::element(number)->covalent_radius;
}

// Both limits are tried from either side: two carbons of radius 0.75 reach 1.2 * 1.5 = 1.8, two
// hydrogens of 0.32 reach 0.768, and nothing under 0.4 bonds, however large the radii. The last
// case needs an unknown radius above 1.25, since 2.4 / 1.2 = 2 must be less than the sum.
TEST(Bonds, AreCloserThanTheSumOfRadiiTimesOnePointTwoAndNotUnderPointFour)
{
    struct Case {
        const char* name;
        double r1, r2, distance;
        bool bonded;
    } cases[] = {
        // name                     r1           r2           distance
        {"C-C within 1.8",          radius(6),   radius(6),   1.79,  true},
        {"C-C beyond 1.8",          radius(6),   radius(6),   1.81,  false},
        {"H-H under 0.4",           radius(1),   radius(1),   0.39,  false},
        {"H-H at 0.41",             radius(1),   radius(1),   0.41,  true},
        {"H-H beyond 0.768",        radius(1),   radius(1),   0.77,  false},
        {"at one point",            radius(6),   radius(6),   0,     false},
        {"F2, 1.41 apart",          radius(9),   radius(9),   1.412, true},
        {"unknown and C",           picture::unknown_radius, radius(6), 2.4, true},
    };
    for (const Case& c : cases) {
        // Along (1, 2, 2) / 3, so that every coordinate counts.
        const double d = c.distance / 3;
        const BondAtom atoms[] = {{-0.3, 0.2, 5.1, c.r1}, {-0.3 + d, 0.2 + 2 * d, 5.1 + 2 * d, c.r2}};
        const std::vector<Bond> expected = c.bonded ? std::vector<Bond>{{0, 1}} : std::vector<Bond>{};
        EXPECT_EQ(find_bonds(atoms), expected) << c.name;
    }
}

// The large atom reaches 1.2 * (2.0 + 0.1) = 2.52, so all twelve partners are in range and only
// the limit of eight can drop some. Two partners reach 0.24 between them, below the least distance
// of 0.4, so no bond of theirs can disturb the result.
TEST(Bonds, AtMostEightPerAtomTheNearest)
{
    // Twelve partners of a large atom, in no order of distance; small enough
    // never to bond with one another.
    const double distances[] = {1.9, 1.0, 2.2, 1.3, 1.1, 2.0, 1.6, 1.2, 2.1, 1.5, 1.4, 1.7};
    std::vector<BondAtom> atoms{{0, 0, 0, 2.0}};
    for (int k = 0; k < 12; ++k) {
        const double angle = k * 0.5;
        atoms.push_back({distances[k] * std::cos(angle), distances[k] * std::sin(angle), 0, 0.1});
    }
    // Eight of the twelve distances lie below 1.75. Atom 0 is the centre, so partner k has
    // distances[k - 1], and the bonds are expected in order of index, not of length.
    std::vector<Bond> expected;
    for (std::uint32_t k = 1; k <= 12; ++k)
        if (distances[k - 1] < 1.75)
            expected.push_back({0, k});
    EXPECT_EQ(find_bonds(atoms), expected);

    // At one distance the lower indices win: twelve partners at (+-1, +-1, 0)
    // and its permutations, all sqrt(2) away.
    std::vector<BondAtom> cuboctahedron{{0, 0, 0, 2.0}};
    // axis picks the coordinate that stays 0, which gives (0, a, b), then (a, 0, b), then (a, b,
    // 0). Each squared distance is exactly 2, so the ties are true ones, free of rounding; the
    // eight winners are the points of axes 0 and 1.
    for (int axis = 0; axis < 3; ++axis)
        for (double a : {-1.0, 1.0})
            for (double b : {-1.0, 1.0}) {
                const double p[3] = {axis == 0 ? 0 : a, axis == 1 ? 0 : (axis == 0 ? a : b), axis == 2 ? 0 : b};
                cuboctahedron.push_back({p[0], p[1], p[2], 0.1});
            }
    std::vector<Bond> first_eight;
    for (std::uint32_t k = 1; k <= 8; ++k)
        first_eight.push_back({0, k});
    EXPECT_EQ(find_bonds(cuboctahedron), first_eight);
}

// The rule over all pairs: each atom's eight nearest proposed, accepted
// shortest first while both have room.
std::vector<Bond> all_pairs(const std::vector<BondAtom>& atoms)
{
    struct Candidate {
        double d2;
        std::uint32_t a, b;
    };
    std::vector<Candidate> candidates;
    for (std::uint32_t i = 0; i < atoms.size(); ++i) {
        std::vector<Candidate> mine;
        for (std::uint32_t j = 0; j < atoms.size(); ++j) {
            const BondAtom &a = atoms[i], &b = atoms[j];
            const double reach = 1.2 * (a.covalent_radius + b.covalent_radius);
            const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const double d2 = dx * dx + dy * dy + dz * dz;
            // Squares are compared to spare the root: 0.16 is 0.4 * 0.4. The lower bound itself
            // bonds, the reach itself does not.
            if (j != i && d2 >= 0.16 && d2 < reach * reach)
                mine.push_back({d2, std::min(i, j), std::max(i, j)});
        }
        // mine is filled by rising j, and a stable sort keeps that order among equal distances, so
        // the cut to eight keeps the lower partners.
        std::stable_sort(mine.begin(), mine.end(), [](auto& x, auto& y) { return x.d2 < y.d2; });
        mine.resize(std::min<std::size_t>(mine.size(), 8));
        candidates.insert(candidates.end(), mine.begin(), mine.end());
    }
    // A pair proposed from both ends has the same d2, a and b, so its two entries become
    // neighbours here. The check for repeats below depends on that, as it looks only one entry
    // back.
    std::sort(candidates.begin(), candidates.end(), [](auto& x, auto& y) {
        return std::tie(x.d2, x.a, x.b) < std::tie(y.d2, y.a, y.b);
    });
    std::vector<int> count(atoms.size());
    std::vector<Bond> bonds;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& c = candidates[k];
        // Without this skip a pair proposed twice would take two places at both atoms and appear
        // twice in the result.
        if (k > 0 && candidates[k - 1].a == c.a && candidates[k - 1].b == c.b)
            continue;
        // Being among one atom's eight nearest is not enough: a large atom can be proposed by more
        // than eight small ones, and the longer bonds, which come later, then find it full.
        if (count[c.a] < 8 && count[c.b] < 8) {
            ++count[c.a];
            ++count[c.b];
            bonds.push_back({c.a, c.b});
        }
    }
    // Bonds were accepted by length, but the comparison with find_bonds goes element by element,
    // so they are put in order of index.
    std::sort(bonds.begin(), bonds.end(), [](auto& x, auto& y) { return std::tie(x.first, x.second) < std::tie(y.first, y.second); });
    return bonds;
}

TEST(Bonds, TheCellGridFindsWhatAllPairsFind)
{
    struct Case {
        const char* name;
        int atoms;
        double box, offset;
    } cases[] = {
        {"sparse, like a molecule", 600, 20, 0},
        {"dense: more than 8 partners", 800, 6, 0},
        {"far from the origin", 600, 20, -3.5e6},
        {"a line across cells", 300, 0, 1e3},
    };
    const double radii[] = {0.32, 0.75, 0.63, 1.11, 2.32, 1.3};
    std::mt19937 random(2024);
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> coordinate(-c.box / 2, c.box / 2);
        std::uniform_int_distribution<std::size_t> pick(0, std::size(radii) - 1);
        std::vector<BondAtom> atoms;
        for (int i = 0; i < c.atoms; ++i) {
            // With radius 0.75 the reach is 1.8, so an atom bonds to those 0.7 and 1.4 away but
            // not 2.1: four bonds each, fewer near the ends.
            if (c.box == 0)  // every 0.7 Å, on the cells' boundaries and across them
                atoms.push_back({c.offset + 0.7 * i, 0, 0, 0.75});
            else
                atoms.push_back({c.offset + coordinate(random), coordinate(random), coordinate(random), radii[pick(random)]});
        }
        const std::vector<Bond> expected = all_pairs(atoms);
        EXPECT_EQ(find_bonds(atoms), expected) << c.name;
        // Two empty lists would also compare equal and prove nothing.
        EXPECT_FALSE(expected.empty()) << c.name;
    }
}

TEST(Bonds, AreThoseOfTheSampleBondTables)
{
    const auto geometries = picture_test::read_geometries(TEST_DATA_DIR "/g2bond-sample.geom");
    ASSERT_GT(geometries.size(), 10u);
    for (const picture_test::Geometry& g : geometries) {
        std::vector<BondAtom> atoms;
        for (const picture::Atom& a : g.atoms)
            atoms.push_back({a.x, a.y, a.z, picture::element(a.leading)->covalent_radius});
        std::vector<Bond> expected;
        // The table counts atoms from 1, find_bonds from 0. Keeping only partners above i takes a
        // bond listed at both ends once: partner 2 of atom 0 gives {0, 1}, while partner 1 of atom
        // 1 becomes 0, which is not above 1, and is dropped.
        for (std::uint32_t i = 0; i < g.bonded.size(); ++i)
            for (int partner : g.bonded[i])
                if (static_cast<std::uint32_t>(partner - 1) > i)
                    expected.push_back({i, static_cast<std::uint32_t>(partner - 1)});
        std::sort(expected.begin(), expected.end(), [](auto& x, auto& y) { return std::tie(x.first, x.second) < std::tie(y.first, y.second); });
        EXPECT_EQ(find_bonds(atoms), expected) << g.title;
    }
}

TEST(Bonds, OfAMoleculeStayWithAtomsNearTheLargestDouble)
{
    std::vector<BondAtom> atoms{{0, 0, 0.124619, radius(15)},
                                {0, 1.200647, -0.623095, radius(1)},
                                {1.039791, -0.600323, -0.623095, radius(1)}};
    const std::vector<Bond> molecule = find_bonds(atoms);
    ASSERT_EQ(molecule.size(), 2u);
    // These go at the end so that the molecule's indices stay as they were. The first and third
    // share one point, at distance 0; the second lies opposite, where the difference of
    // coordinates overflows to infinity. Neither pairing may bond.
    atoms.push_back({1.7e308, -1.7e308, 1.7e308, radius(6)});
    atoms.push_back({-1.7e308, 1.7e308, -1.7e308, radius(6)});
    atoms.push_back({1.7e308, -1.7e308, 1.7e308, radius(6)});
    EXPECT_EQ(find_bonds(atoms), molecule);
}

TEST(Bonds, CrowdedAtomsHaveNoneUnderPointFourAndAtMostEightEach)
{
    std::vector<BondAtom> one_point(20000, BondAtom{1, 2, 3, 0.75});
    EXPECT_TRUE(find_bonds(one_point).empty());

    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 3);
    std::vector<BondAtom> packed;
    for (int i = 0; i < 20000; ++i)
        packed.push_back({coordinate(random), coordinate(random), coordinate(random), 0.75});
    std::vector<int> count(packed.size());
    for (const Bond& b : find_bonds(packed)) {
        ++count[b.first];
        ++count[b.second];
    }
    // Exactly 8, not merely at most 8: with some 740 atoms in each cubic angstrom, a search that
    // found too few partners would fail here as well.
    EXPECT_EQ(*std::max_element(count.begin(), count.end()), 8);
}

// The work, counted in pairs looked at, grows with the atoms and not with
// their pairs (20,000 atoms have 200 million): at the density of a liquid
// each atom looks at the few dozen of the cells around it, and however the
// atoms crowd, at no more than examined_per_atom.
TEST(Bonds, WorkGrowsWithTheAtomsNotTheirPairs)
{
    const std::size_t n = 20000;
    // The generator is seeded anew on each call, so cubes of different sides hold the same
    // arrangement at another scale.
    const auto cube = [&](double side) {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> coordinate(0, side);
        std::vector<BondAtom> atoms;
        for (std::size_t i = 0; i < n; ++i)
            atoms.push_back({coordinate(random), coordinate(random), coordinate(random), radius(6)});
        return atoms;
    };
    std::vector<BondAtom> far_out;
    for (std::size_t i = 0; i < n; ++i) {
        const double sign = i % 2 ? 1 : -1;
        far_out.push_back({sign * 1.7e308, -sign * 1.7e308, sign * 1.7e308, radius(6)});
    }
    // The first bound follows from the density: 1.83 cubed is about 6.1 atoms a cell, times 27
    // cells some 165 pairs an atom, within the 200 allowed. The crowded cases have no such natural
    // bound and rest on examined_per_atom.
    const struct {
        const char* name;
        std::vector<BondAtom> atoms;
        std::size_t pairs_examined;  // at most
    } cases[] = {
        // 1 Å^3 an atom: some 6 atoms a cell of 1.83 Å, 27 cells
        {"one atom per cubic angstrom", cube(std::cbrt(static_cast<double>(n))), n * 200},
        {"all within 3 A", cube(3), n * picture::examined_per_atom},
        {"all at one point", std::vector<BondAtom>(n, BondAtom{1, 2, 3, radius(6)}), n * picture::examined_per_atom},
        {"at +-1.7e308", far_out, n * picture::examined_per_atom},
    };
    for (const auto& c : cases) {
        picture::BondSearchWork work;
        find_bonds(c.atoms, &work);
        EXPECT_LE(work.pairs_examined, c.pairs_examined) << c.name;
        EXPECT_GT(work.pairs_examined, n) << c.name;  // it did look
    }
}

}  // namespace
