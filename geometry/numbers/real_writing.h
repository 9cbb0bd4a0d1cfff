#pragma once
// The written form of reals in geometry files.
//
//   format_real(0.0078125, 12, 6) -> "    0.007813"
//   format_real(-0.0,      12, 6) -> "   -0.000000"
//   format_real(123456.5,  12, 6) -> "123456.500000"   (written whole)
//   format_real(1.5e40,    12, 6) -> " 1.500E+0040"
//   format_real(+inf,      12, 6) -> "        +Inf"

#include "geometry/numbers/field_text.h"

namespace geometry {

// Sign, extra digit, 36 integer digits and the point leave this many
// places in a field; more decimals are cut to it.
inline constexpr int max_decimals = FieldText::capacity - 39;

FieldText format_real(double value, int width, int decimals);

// The same text at `out`, which has room for FieldText::capacity characters;
// returns its end.
char* format_real_into(char* out, double value, int width, int decimals);

// The same for a width and decimals known in advance: those of atom lines,
// 12 with 6 and 12 with 4.
template <int Width, int Decimals>
char* format_real_into(char* out, double value);
extern template char* format_real_into<12, 6>(char* out, double value);
extern template char* format_real_into<12, 4>(char* out, double value);

}  // namespace geometry
