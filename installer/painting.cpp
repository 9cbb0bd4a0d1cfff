#include "installer/painting.h"

#include <cmath>

namespace installer {

static_assert(four_pi == 12.566370614359172954L);

Column column(int x, int width, int height)
{
    const int cx = width / 2;
    const long double h = 2.0L * (x - cx) / width;
    const long double under_root = 1.0L - h * h;
    // Only the last column of an odd width goes negative; it lies one pixel
    // beyond the window, so drawing nothing there loses nothing.
    const long double half = under_root < 0 ? 0.0L : std::sqrt(under_root) * (0.5L * height);
    // x * 4 pi first, then / width: that order fixes the last bits of c.
    const long double c = std::cos(four_pi * x / width);
    return Column{static_cast<int>(std::nearbyint(half)),
                  static_cast<int>(std::nearbyint((1.0L - c) * 64.0L)),
                  static_cast<int>(std::nearbyint((c + 1.0L) * 64.0L))};
}

}  // namespace installer
