#pragma once
// What a disc looks like: its element's, or the unknown grey for a leading
// integer that is no atomic number.

#include <cstdint>

namespace picture {

struct Style {
    std::int32_t number;  // the atomic number, or 0 for none
    std::uint32_t colour;
    double covalent_radius;
};

Style style_of(std::int32_t leading);

}  // namespace picture
