#pragma once
// The number conversions of geometry files as they were first written:
// plain extended-precision steps, one after another. They stay here
// unchanged as the reference that the fast conversions of
// geometry/numbers are held to, bit for bit (number_differences.h, used by
// tests/geometry/numbers_against_reference_test.cpp and fuzz/numbers_fuzz.cpp).
// Never make them faster.
//
// Reading an integer and scaling by a power of ten have no copy here:
// geometry::parse_integer and geometry::scale_by_power_of_ten are still
// these plain steps, and their fast routes (the one-pass integer readers,
// scale_by_small_power_of_ten) are held to them.

#include "geometry/numbers/field_text.h"
#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/powers_of_ten.h"
#include "geometry/numbers/real_reading.h"

#include <cstdint>
#include <string_view>

namespace reference {

geometry::RealParse parse_real(std::string_view token);
geometry::FieldText format_real(double value, int width, int decimals);
geometry::FieldText format_integer(std::int32_t value, int width);

}  // namespace reference
