#pragma once
// The number conversions of geometry files as they were first written:
// plain extended-precision steps, one after another, as described. They
// stay here unchanged as the reference that the fast conversions of
// geometry/numbers are held to, bit for bit (number_differences.h, used by
// tests/geometry/numbers_against_reference_test.cpp and fuzz/numbers_fuzz.cpp).
// Never make them faster.
//
// Reading an integer has no copy here: geometry::parse_integer is still
// these plain steps, and the one-pass integer readers are held to it.

#include "geometry/numbers/field_text.h"
#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/powers_of_ten.h"
#include "geometry/numbers/real_reading.h"

#include <cstdint>
#include <string_view>

namespace reference {

geometry::Scaled scale_by_power_of_ten(long double value, std::int64_t exponent);
geometry::RealParse parse_real(std::string_view token);
geometry::FieldText format_real(double value, int width, int decimals);
geometry::FieldText format_integer(std::int32_t value, int width);

}  // namespace reference
