#include "geometry/atom_line.h"

namespace geometry {

namespace {
constexpr int integer_width = 4;
constexpr int real_width = 12;
constexpr int coordinate_decimals = 6;
constexpr int last_real_decimals = 4;
}  // namespace

AtomRecord read_atom(TextFile& file, AtomLayout layout)
{
    AtomRecord atom;
    atom.leading = file.read_integer();
    atom.x = file.read_real();
    atom.y = file.read_real();
    atom.z = file.read_real();
    if (layout == AtomLayout::bond_table) {
        for (std::int32_t& bond : atom.bonds)
            bond = file.read_integer();
        atom.last = file.read_real();
    }
    file.skip_line();
    return atom;
}

void write_atom(TextFile& file, AtomLayout layout, const AtomRecord& atom)
{
    file.write_integer(atom.leading, integer_width);
    file.write_real(atom.x, real_width, coordinate_decimals);
    file.write_real(atom.y, real_width, coordinate_decimals);
    file.write_real(atom.z, real_width, coordinate_decimals);
    if (layout == AtomLayout::bond_table) {
        for (std::int32_t bond : atom.bonds)
            file.write_integer(bond, integer_width);
        file.write_real(atom.last, real_width, last_real_decimals);
    }
    file.write_line_end();
}

}  // namespace geometry
