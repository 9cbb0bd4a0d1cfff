#pragma once
// Real fields of a geometry file: the token rule and its exact scaling.
//
//   parse_real(".")      -> 0            parse_real("-0")   -> -0.0
//   parse_real("1e-400") -> 0            parse_real("1e400") -> overflow
//   parse_real("1e6000") -> +infinity    parse_real("1.5x") -> malformed, 15

#include <cstddef>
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

// The common token, read where it stands in one pass: an optional sign,
// then 1 to 19 digits with at most one point among them, ended by a
// separator (geometry/separators.h) before `end`. `end` must point at a
// readable character that is neither a digit nor a point.
struct PlainReal {
    std::size_t length;  // of the token; 0 when it is not of that shape
    double value;        // as parse_real reads those characters
};
PlainReal read_plain_real(const char* text, const char* end);

}  // namespace geometry
