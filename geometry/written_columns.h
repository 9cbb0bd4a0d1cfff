#pragma once
// Atom lines in the columns this program writes them in, read by those
// columns: every field right-aligned in its width with a blank before it,
// integers of one to three digits, reals of an optional minus, digits, the
// point and their decimals, the line ended by CR LF or LF.
//
//   "   6   -1.596321   12.011000    0.000000   2   7   0   0   0   0   0      1.5000\r\n"
//
// Nearly every line of a file written by the package or by this program
// has that shape; there every field stands at a place known in advance,
// and the line is read without a scan from field to field.

#include "geometry/atom_layout.h"
#include "geometry/atom_record.h"

#include <cstddef>

namespace geometry {

// The columns are read with SSE2 and 128-bit integers, one bit per column;
// a build without them (the 32-bit one: no 128-bit integers) reads every
// line field by field, and read_written_columns takes none.
#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
#define GEOMETRY_WRITTEN_COLUMNS 1
#else
#define GEOMETRY_WRITTEN_COLUMNS 0
#endif
inline constexpr bool written_columns_built = GEOMETRY_WRITTEN_COLUMNS;

// The line at `p`, when it has that shape and its line end comes at least
// 8 characters before `end`: its length with the line end, the fields in
// `atom` as reading them one by one gives them. Otherwise 0, and `atom`
// holds anything. `end` must be readable.
std::size_t read_written_columns(const char* p, const char* end, AtomLayout layout, AtomRecord& atom);

}  // namespace geometry
