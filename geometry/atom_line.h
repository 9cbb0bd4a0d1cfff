#pragma once
// One atom line in either layout.
//
//   plain:      "   1    0.500000   -1.250000   10.000000"
//   bond table: the same, then "   2   1   0   0   0   0   0      1.5000"

#include "geometry/atom_layout.h"
#include "geometry/atom_record.h"
#include "geometry/text_file.h"

namespace geometry {

// Every field is read even when an earlier one was malformed; then the rest
// of the line is skipped.
AtomRecord read_atom(TextFile& file, AtomLayout layout);
void read_atom(TextFile& file, AtomLayout layout, AtomRecord& atom);
void write_atom(TextFile& file, AtomLayout layout, const AtomRecord& atom);

// A coordinate as an atom line holds it: written with its decimals, read
// back; NaN where the line holds no number ("+Inf", "Nan").
double as_written(double coordinate);

}  // namespace geometry
