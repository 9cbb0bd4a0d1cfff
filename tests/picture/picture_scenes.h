/*
 * Builds pairs of atom lists, before and after a turn, that strain the picture's size, arithmetic
 * and text handling. unturned gives both sides the same atoms, turned_scene takes an axis and an
 * angle, and the other builders rest on one of these two. worst_scenes gathers the large and
 * crowded sets, awkward_scenes the odd texts, numbers and sizes; the render test joins both lists
 * and renders each scene. Random positions come from fixed seeds, so a scene is the same on each
 * run.
 */
#pragma once
// Scenes that push the picture to its bounds, shared by the picture tests.

#include "picture/scene.h"
#include "tests/picture/turned_scene.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace picture_test {

// name is a bare pointer that the struct does not own, so the text must outlive it; the lists
// below pass string literals.
struct NamedScene {
    const char* name;
    picture::Scene scene;
};

// Each side gets its own copy of the atoms, so a test may alter one alone, as the depth test does
// with after[0].z.
inline picture::Scene unturned(std::vector<picture::Atom> atoms)
{
    return {.title = std::string("test"), .before = atoms, .after = atoms, .axis = geometry::Axis::z,
            .angle_text = std::string("0")};
}

// `n` carbons at one point; the first atom_limit drawn.
inline picture::Scene one_point(std::size_t n)
{
    return unturned(std::vector<picture::Atom>(n, {6, 1.5, -2, 3}));
}

// `n` carbons at random in a cube of `volume_per_atom` * n, turned 30°
// about Z: at 1 Å^3 each atom has some 24 partners in reach, so 8 bonds.
inline picture::Scene dense_cloud(std::size_t n, double volume_per_atom)
{
    const double side = std::cbrt(volume_per_atom * static_cast<double>(n));
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-side / 2, side / 2);
    std::vector<picture::Atom> atoms;
    for (std::size_t i = 0; i < n; ++i)
        atoms.push_back({6, coordinate(random), coordinate(random), coordinate(random)});
    return turned_scene("dense cloud", atoms, geometry::Axis::z, "30");
}

// `n` atoms at random within a cube of `side`, all of one element.
inline picture::Scene packed(std::size_t n, double side, std::int32_t leading = 6)
{
    // The side does not grow with n, so n sets the density: 20,000 atoms in a cube of 3 Å make
    // some 740 per cubic angstrom.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0, side);
    std::vector<picture::Atom> atoms;
    for (std::size_t i = 0; i < n; ++i)
        atoms.push_back({leading, coordinate(random), coordinate(random), coordinate(random)});
    return unturned(atoms);
}

inline picture::Scene all_different_leading(std::size_t n)
{
    picture::Scene scene = packed(n, 30);
    // 20,000 atoms get the values -1000 to 18999, nearly all outside 1 to 118. Both sides change
    // together, or an atom would differ between the panels.
    for (std::size_t i = 0; i < n; ++i)
        scene.before[i].leading = scene.after[i].leading = static_cast<std::int32_t>(i) - 1000;
    return scene;
}

// 20,000 carbons on a square grid in the XY plane, 1.25 Å apart: the
// diagonals (1.77 Å) are bonds too, so 8 each, and nothing hides anything.
inline picture::Scene flat_grid()
{
    std::vector<picture::Atom> atoms;
    // Rows of 142 by remainder and whole-number division: i = 143 lands at (1.25, 1.25). The
    // 20,000 atoms fill 140 rows and 120 places of the next.
    for (int i = 0; atoms.size() < 20000; ++i)
        atoms.push_back({6, 1.25 * (i % 142), 1.25 * (i / 142), 0});
    return turned_scene("flat grid", atoms, geometry::Axis::z, "30");
}

inline std::vector<NamedScene> worst_scenes()
{
    const double huge = 1.7e308;
    std::vector<picture::Atom> extremes;
    // Leading integers cycle through 1 to 118 while the atoms alternate between two opposite
    // corners, whose distance overflows a double.
    for (int i = 0; i < 20000; ++i) {
        const double sign = i % 2 ? 1 : -1;
        extremes.push_back({i % 118 + 1, sign * huge, -sign * huge, sign * huge});
    }
    return {
        {"20000 atoms apart, 8 bonds each", dense_cloud(20000, 1.0)},
        {"20000 atoms in a plane, 8 bonds each", flat_grid()},
        {"20000 atoms at one point", one_point(20000)},
        {"100000 atoms at one point in the vectors", one_point(100000)},
        {"20000 atoms within 0.3 A", packed(20000, 0.3)},
        {"20000 atoms within 3 A", packed(20000, 3)},
        {"20000 caesium atoms within 20 A", packed(20000, 20, 55)},
        {"20000 atoms within 1e-9 A", packed(20000, 1e-9)},
        {"20000 different leading integers", all_different_leading(20000)},
        {"20000 atoms at +-1.7e308", unturned(extremes)},
    };
}

// Scenes that must still give a well-formed, sensible picture.
inline std::vector<NamedScene> awkward_scenes()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::string hostile = "<title> & ]]> \"quoted\" 'single' &amp; <!-- --> ";
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\n')
            hostile += static_cast<char>(byte);
    hostile += "\xEF\xBF\xBE\xEF\xBF\xBF\xED\xA0\x80";
    std::string long_title = hostile;
    long_title.append(100000, 'W');

    std::vector<NamedScene> scenes;
    // The scene is taken by value, so oxygen can be passed, then changed for the next case,
    // without touching the scenes already stored.
    const auto add = [&](const char* name, picture::Scene scene) { scenes.push_back({name, std::move(scene)}); };
    picture::Scene oxygen = turned_scene(hostile, {{8, 1.5, 0, 0}, {1, 2.2, 0.6, 0}}, geometry::Axis::z, "90");
    add("hostile title", oxygen);
    oxygen.title = long_title;
    add("hostile title of 100,000 characters", oxygen);
    oxygen.title = long_title.substr(0, picture::title_bytes_kept);
    oxygen.title_cut = true;
    add("title cut by the caller", oxygen);
    oxygen.title = "angle";
    oxygen.title_cut = false;
    oxygen.angle_text = "  <90&\"\x01\xFF";
    oxygen.angle_text.append(1000, '9').append("  ");
    add("hostile angle text", oxygen);
    add("no atoms", unturned({}));
    add("one atom", unturned({{6, 0, 0, 0}}));
    add("all atoms at one point", one_point(50));
    add("extent overflowing", turned_scene("huge", {{6, 1.7e308, 0, 0}, {8, -1.7e308, 0, 0}, {1, 0, 0, 0}},
                                           geometry::Axis::x, "30"));
    add("largest doubles", unturned({{6, 1.7976931348623157e308, -1.7976931348623157e308, 0},
                                     {6, -1.7976931348623157e308, 1.7976931348623157e308, 1e308}}));
    // Squaring 1e-300 gives 0 in a double, and 4.9e-324 is the smallest value above 0.
    add("tiny extent", unturned({{6, 0, 0, 0}, {6, 1e-300, 0, 0}, {6, 0, 4.9e-324, 0}}));
    add("far from the origin", turned_scene("far", {{6, 1e15, 1e15, 0}, {6, 1e15 + 1.5, 1e15, 0}}, geometry::Axis::z, "0"));
    add("non-finite atoms", unturned({{6, inf, 0, 0}, {6, 0, -inf, 0}, {6, 0, 0, std::nan("")}, {8, 0, 0, 0}}));
    add("leading integers outside 1 to 118", unturned({{0, 0, 0, 0}, {-7, 1, 0, 0}, {119, 2, 0, 0},
                                                        {-2147483647 - 1, 3, 0, 0}, {2147483647, 4, 0, 0}}));
    add("atoms beyond the limit", [] {
        picture::Scene s = unturned({{6, 0, 0, 0}});
        // Adding any positive count to this one would overflow a 64-bit integer.
        s.atoms_beyond_limit = std::numeric_limits<std::int64_t>::max();
        return s;
    }());
    add("vectors of unequal sizes", [] {
        picture::Scene s = unturned({{6, 0, 0, 0}, {6, 1.4, 0, 0}});
        // before keeps two atoms and after only one, so an index valid for the first can be past
        // the end of the second.
        s.after.resize(1);
        return s;
    }());
    return scenes;
}

}  // namespace picture_test
