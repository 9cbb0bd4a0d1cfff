#pragma once
// Where the shortcuts of the atom-line reader (written columns, one pass)
// and its definition, read_atom_field_by_field, part: for the atom test
// and the fuzz target.

#include "geometry/atom_layout.h"

#include <cstddef>
#include <set>
#include <string>

namespace atom_line_differences {

// The names of the shortcuts this build has: "one pass" always, "written
// columns" where it is built (geometry::written_columns_built).
std::set<std::string> shortcuts_of_this_build();

// The first `atoms` atoms of the file at `path`, after its title line,
// read in blocks of `block`: each shortcut at each atom, beside the
// definition from the same place. "" when every shortcut that takes a line
// gives the same values, error, status, characters consumed and note of a
// field thrown away as the definition, and one that does not take it
// consumes and notes nothing; else what
// each gave. `taken` collects the names of the shortcuts that took a line.
std::string shortcuts_against_definition(const std::string& path, geometry::AtomLayout layout, std::size_t block,
                                         int atoms, std::set<std::string>* taken = nullptr);

}  // namespace atom_line_differences
