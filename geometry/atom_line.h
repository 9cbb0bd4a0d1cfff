#pragma once
// One atom line in either layout.
//
//   plain:      "   1    0.500000   -1.250000   10.000000"
//   bond table: the same, then "   2   1   0   0   0   0   0      1.5000"

#include "geometry/atom_layout.h"
#include "geometry/atom_record.h"
#include "geometry/input_file.h"
#include "geometry/output_file.h"

namespace geometry {

// Every field is read even when an earlier one was malformed; then the rest
// of the line is skipped, and in the plain layout a field in that rest is
// noted (InputFile::note_skipped_field): the line may be a bond table's.
// The line is read by the first of these that takes it: the written
// columns, one pass, field by field.
AtomRecord read_atom(InputFile& file, AtomLayout layout);
void read_atom(InputFile& file, AtomLayout layout, AtomRecord& atom);

// What an atom line is: each field by its own read (integer or real), in
// the layout's order, then the rest of the line.
void read_atom_field_by_field(InputFile& file, AtomLayout layout, AtomRecord& atom);

// Shortcuts for the common lines, each held to that definition: where one
// takes the line, it gives the same values, status and note and consumes
// the same characters. Otherwise it returns false, with nothing consumed and `atom`
// holding anything. Both look only at the unread characters of the block.
//
// A line in the columns this program writes (written_columns.h).
bool read_atom_in_written_columns(InputFile& file, AtomLayout layout, AtomRecord& atom);
// A line of common tokens (integer_field.h, real_reading.h) after blanks,
// whole in the block up to its LF.
bool read_atom_in_one_pass(InputFile& file, AtomLayout layout, AtomRecord& atom);
void write_atom(OutputFile& file, AtomLayout layout, const AtomRecord& atom);

// A coordinate as an atom line holds it: written with its decimals, read
// back; NaN where the line holds no number ("+Inf", "Nan").
double as_written(double coordinate);

}  // namespace geometry
