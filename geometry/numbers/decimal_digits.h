#pragma once
// Unsigned integers in decimal, for the number writers: powers of ten, a
// division by one of them, and a fixed number of digits.
//
//   write_digits(p, 7813, 6)  -> "007813"
//   divide_by_ten_to(123456789, 4) -> 12345

#include <cstdint>
#include <cstring>
#include <utility>

namespace geometry {

// 10^j for j = 0..19, every power of ten below 2^64.
inline constexpr std::uint64_t ten_to[20] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u,
};

// Each entry is ten times the one before, computed without overflow: the
// table holds exactly the powers of ten.
static_assert([] {
    for (int j = 1; j < 20; ++j) {
        if (ten_to[j] / 10 != ten_to[j - 1] || ten_to[j] % 10 != 0)
            return false;
    }
    return ten_to[0] == 1;
}());

// x div 10^j for j = 0..19. Each branch divides by a constant, which the
// compiler turns into a multiplication.
inline std::uint64_t divide_by_ten_to(std::uint64_t x, int j)
{
    switch (j) {
    case 0: return x;
    case 1: return x / ten_to[1];
    case 2: return x / ten_to[2];
    case 3: return x / ten_to[3];
    case 4: return x / ten_to[4];
    case 5: return x / ten_to[5];
    case 6: return x / ten_to[6];
    case 7: return x / ten_to[7];
    case 8: return x / ten_to[8];
    case 9: return x / ten_to[9];
    case 10: return x / ten_to[10];
    case 11: return x / ten_to[11];
    case 12: return x / ten_to[12];
    case 13: return x / ten_to[13];
    case 14: return x / ten_to[14];
    case 15: return x / ten_to[15];
    case 16: return x / ten_to[16];
    case 17: return x / ten_to[17];
    case 18: return x / ten_to[18];
    default: return x / ten_to[19];
    }
}

inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last `count` decimal digits of x at `out`, zeros in front
// where x has fewer; returns the end. Two digits per table lookup.
inline char* write_digits(char* out, std::uint64_t x, int count)
{
    char* const end = out + count;
    char* p = end;
    for (; count >= 2; count -= 2) {
        p -= 2;
        std::memcpy(p, digit_pairs + 2 * (x % 100), 2);
        x /= 100;
    }
    if (count == 1)
        *--p = static_cast<char>('0' + x % 10);
    return end;
}

// The same for a count known in advance: each pair from its own division
// of x, so that none waits for another.
template <int Count>
char* write_digits(char* out, std::uint64_t x)
{
    static_assert(Count >= 0 && Count < 20);
    if constexpr (Count % 2 == 1)
        *out++ = static_cast<char>('0' + x / ten_to[Count - 1] % 10);
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (std::memcpy(out + 2 * I, digit_pairs + 2 * (x / ten_to[Count / 2 * 2 - 2 - 2 * I] % 100), 2), ...);
    }(std::make_integer_sequence<int, Count / 2>{});
    return out + Count / 2 * 2;
}

}  // namespace geometry
