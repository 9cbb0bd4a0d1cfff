#pragma once
// Real fields of a geometry file: the token rule and its exact scaling.
//
//   parse_real(".")      -> 0            parse_real("-0")   -> -0.0
//   parse_real("1e-400") -> 0            parse_real("1e400") -> overflow
//   parse_real("1e6000") -> +infinity    parse_real("1.5x") -> malformed, 15

#include <string_view>

namespace geometry {

struct RealParse {
    enum class Status { ok, malformed, overflow };
    double value;  // when malformed: the digits before the offending character
                   // as one whole number, without sign or scale
    Status status;
};

// The decimal separator is always "."; no scanning step throws.
RealParse parse_real(std::string_view token);

}  // namespace geometry
