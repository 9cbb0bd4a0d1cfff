#pragma once
// The elements as the picture draws them: symbol, colour and covalent
// radius by atomic number.
//
//   element(8)   -> {"O",  0xFF0D0D, 0.63}
//   element(0)   -> nullptr (no element: drawn as `unknown_colour`, `unknown_radius`)

#include <cstdint>

namespace picture {

struct Element {
    const char* symbol;
    std::uint32_t colour;   // 0xRRGGBB
    double covalent_radius;  // ångström
};

inline constexpr std::int32_t element_count = 118;

// The element whose atomic number is `leading`, or nullptr outside 1..118.
const Element* element(std::int32_t leading);

// A leading integer outside 1..118: a neutral grey, lighter than carbon's,
// and a radius in the middle of the table's range (0.32 to 2.32).
inline constexpr std::uint32_t unknown_colour = 0xB4B4B4;
inline constexpr double unknown_radius = 1.3;

}  // namespace picture
