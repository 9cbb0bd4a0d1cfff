#pragma once
// Every intermediate result is rounded to the x87 80-bit extended format, and
// the digits written depend on each rounding: a program built where long
// double is anything else would write other digits. So it is not built.

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format (64-bit significand): "
              "every digit written depends on rounding in that format. MSVC's long double "
              "is a 64-bit double, and other processors have other formats; build for x86 "
              "with GCC or clang (on Windows, mingw-w64).");
