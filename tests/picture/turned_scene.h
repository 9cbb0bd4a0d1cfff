#pragma once
// Scenes for picture tests, filled as frameturn-cli fills them: the atoms as
// read and as the output holds them after the turn (written with 6 decimals,
// read back).

#include "picture/scene.h"
#include "geometry/angle.h"
#include "geometry/atom_line.h"
#include "geometry/rotation.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace picture_test {

inline picture::Scene turned_scene(std::string title, std::vector<picture::Atom> atoms,
                                        geometry::Axis axis, std::string angle_text)
{
    const geometry::Turn turn = geometry::turn_for(geometry::angle_to_radians(angle_text, '.'));
    picture::Scene scene;
    scene.title = std::move(title);
    scene.axis = axis;
    scene.angle_text = std::move(angle_text);
    scene.before = atoms;
    for (const picture::Atom& atom : atoms) {
        const geometry::Point p = geometry::rotate(axis, turn, {atom.x, atom.y, atom.z});
        scene.after.push_back({atom.leading, geometry::as_written(p.x), geometry::as_written(p.y), geometry::as_written(p.z)});
    }
    return scene;
}

// The geometries of a small, well-formed geometry file (either layout: the
// fields after z are skipped).
struct Geometry {
    std::string title;
    std::vector<picture::Atom> atoms;
    std::vector<std::vector<int>> bonded;  // bond-table layout: the seven integers without the zeros
};

inline std::vector<Geometry> read_geometries(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<Geometry> geometries;
    std::string line;
    const auto next_line = [&] {
        if (!std::getline(text, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    while (next_line()) {
        Geometry g;
        g.title = line;
        if (!next_line())
            break;
        const int count = std::atoi(line.c_str());
        for (int i = 0; i < count && next_line(); ++i) {
            std::istringstream fields(line);
            picture::Atom atom{};
            fields >> atom.leading >> atom.x >> atom.y >> atom.z;
            g.atoms.push_back(atom);
            std::vector<int> bonded;
            for (int k = 0, n; k < 7 && fields >> n;)
                if (++k, n != 0)
                    bonded.push_back(n);
            g.bonded.push_back(bonded);
        }
        geometries.push_back(std::move(g));
    }
    return geometries;
}

}  // namespace picture_test
