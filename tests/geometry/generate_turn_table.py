#!/usr/bin/env python3
"""Prints the rows of the known-values table in rotation_test.cpp: for each
angle (a double, in radians), its cosine and sine rounded to the nearest
extended value (64-bit significand, ties to even), worked out with mpmath at
400 bits, which leaves no doubt about the rounding of any angle below 2^63."""

import math
import mpmath

ANGLES = [
    # (angle, where it comes from)
    (1.0, "one radian"),
    (-0.5, "negative: the sine changes sign"),
    (1e-10, "small: cos rounds to 1, sin to about the angle"),
    (math.pi / 4, "45 degrees"),
    (math.pi / 2, "90 degrees: cos is the gap between pi/2 and its double"),
    (math.pi, "180 degrees"),
    (math.pi * 2, "the double nearest 2 pi"),
    (float.fromhex("0x1.921fb54442d17p+2"), "360 degrees as the angle conversion gives it"),
    (10.0 * math.pi, "ten times the double nearest pi"),
    (1e10, "large: the reduction needs many bits of pi"),
    (1e15, "larger"),
    (4.611686018427388e18, "2^62"),
    (float.fromhex("0x1.fffffffffffffp+62"), "the largest angle that is turned"),
    # glibc's cosl and sinl miss the nearest value at these
    (float.fromhex("-0x1.f37183e428adap+5"), "glibc's sinl one above"),
    (float.fromhex("-0x1.eb34995556992p+5"), "glibc's cosl one below"),
    (float.fromhex("-0x1.ea5e2205bab9cp+5"), "glibc's cosl one above"),
]


def extended(value):
    """The nearest value with a 64-bit significand, as a C++ hex literal."""
    with mpmath.workprec(64):
        rounded = +value
    if rounded == 0:
        return "0.0L"
    sign = "-" if rounded < 0 else ""
    mantissa, exponent = mpmath.mpf(abs(rounded)).man_exp
    shift = 64 - int(mantissa).bit_length()  # a full 16-digit significand
    return f"{sign}0x{int(mantissa) << shift:X}p{exponent - shift}L"


def main():
    mpmath.mp.prec = 400
    for angle, note in ANGLES:
        a = mpmath.mpf(angle)
        print(f"    {{{angle.hex()}, {extended(mpmath.cos(a))}, {extended(mpmath.sin(a))}}},  // {note}")


if __name__ == "__main__":
    main()
