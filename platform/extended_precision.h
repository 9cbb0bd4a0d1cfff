#pragma once
// Every intermediate result is rounded to the x87 80-bit extended format, and
// the digits written depend on each rounding: a program built where long
// double is anything else would write other digits. So it is not built.

#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format (64-bit significand): "
              "every digit written depends on rounding in that format. MSVC's long double "
              "is a 64-bit double, and other processors have other formats; build for x86 "
              "with GCC or clang (on Windows, mingw-w64).");

namespace platform {

// The x87 control word: the precision and the rounding of every step.
// Linux hands it on to a new thread; Windows starts a thread with a word of
// its own, whatever the starting thread's, so a thread that computes for
// another takes that one's word first.
inline std::uint16_t x87_control_word()
{
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void set_x87_control_word(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

}  // namespace platform
