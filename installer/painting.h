#pragma once
// One column of the installer's background: an ellipse inscribed in the
// window, made of vertical stripes whose colour runs navy -> purple ->
// maroon -> purple -> navy twice across the width.
//
//   column(0,   1024, 768) -> {0,   red 0,   blue 128}
//   column(128, 1024, 768) -> {254, red 64,  blue 64}
//   column(256, 1024, 768) -> {333, red 128, blue 0}

#include "platform/extended_precision.h"

namespace installer {

// 4 pi rounded to the 64-bit significand: 0xC90FDAA22168C235 * 2^-60, the
// nearest extended value both to 4 pi and to 12.566370614359172954.
inline constexpr long double four_pi = 0xC.90FDAA22168C235p0L;

struct Column {
    int half_height;  // rows cy - half_height + 1 .. cy + half_height
    int red;
    int blue;
};

// Column x (0 .. width) of a width x height window. For an odd width the
// last column lies past the ellipse (1 - h^2 < 0) and gets half height 0.
Column column(int x, int width, int height);

}  // namespace installer
