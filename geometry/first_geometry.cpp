/*
 * Finds what the output will hold for a coordinate by formatting it as a field and parsing that
 * text again.
 */
#include "geometry/first_geometry.h"

#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/real_writing.h"

#include <cmath>
#include <limits>

namespace geometry {

double as_written(double coordinate)
{
    const FieldText field = format_real(coordinate, 12, 6);
    std::string_view text = field.view();
    // In an all-blank field the search gives npos, which min cuts to the size.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const RealParse read = parse_real(text);  // "+Inf" and "Nan" are no numbers to it
    return read.status == RealParse::Status::ok ? read.value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace geometry
