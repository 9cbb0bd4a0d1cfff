/*
 * Looks the leading integer up as an element; without one, number becomes 0.
 */
#include "picture/style.h"

#include "picture/elements.h"

namespace picture {

Style style_of(std::int32_t leading)
{
    if (const Element* e = element(leading))
        return {leading, e->colour, e->covalent_radius};
    return {0, unknown_colour, unknown_radius};
}

}  // namespace picture
