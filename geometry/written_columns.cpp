#include "geometry/written_columns.h"

#include "geometry/numbers/decimal_digits.h"
#include "geometry/numbers/real_reading.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if GEOMETRY_WRITTEN_COLUMNS
#include <emmintrin.h>
#endif

namespace geometry {

#if GEOMETRY_WRITTEN_COLUMNS

namespace {

// One bit per column of a line, column 0 lowest.
using Columns = unsigned __int128;

struct Field {
    int start;
    int width;
    int decimals;  // 0: an integer
};

struct Line {
    static constexpr std::size_t max_fields = 12;
    std::array<Field, max_fields> fields{};
    std::size_t count = 0;
    int width = 0;
    // The columns of the line, of the first and the last column of each
    // field, of each real's point, and of the integers.
    Columns all = 0, starts = 0, ends = 0, points = 0, integers = 0;

    constexpr Line& add(int field_width, int decimals)
    {
        const Field field{width, field_width, decimals};
        fields[count++] = field;
        starts |= Columns{1} << field.start;
        ends |= Columns{1} << (field.start + field.width - 1);
        if (decimals > 0)
            points |= Columns{1} << (field.start + field.width - decimals - 1);
        else
            integers |= ((Columns{1} << field.width) - 1) << field.start;
        width += field_width;
        all = (Columns{1} << width) - 1;
        return *this;
    }
};

constexpr Line plain_line = Line{}.add(4, 0).add(12, 6).add(12, 6).add(12, 6);
constexpr Line bond_line = [] {
    Line line = plain_line;
    for (int bond = 0; bond < 7; ++bond)
        line.add(4, 0);
    return line.add(12, 4);
}();
static_assert(bond_line.width == 80 && bond_line.count == 12);

// The columns holding blanks, digits, minus signs and points.
struct Kinds {
    Columns blanks = 0, digits = 0, minus = 0, points = 0;
};

template <int Width>
Kinds kinds_of(const char* p)
{
    Kinds kinds;
    for (int i = 0; i < Width; i += 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto columns = [i](__m128i found) {
            return Columns{static_cast<std::uint32_t>(_mm_movemask_epi8(found))} << i;
        };
        kinds.blanks |= columns(_mm_cmpeq_epi8(chars, _mm_set1_epi8(' ')));
        kinds.minus |= columns(_mm_cmpeq_epi8(chars, _mm_set1_epi8('-')));
        kinds.points |= columns(_mm_cmpeq_epi8(chars, _mm_set1_epi8('.')));
        // Signed bytes: those of 128 and more are negative, below '0'.
        kinds.digits |= columns(_mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('0' - 1)),
                                              _mm_cmplt_epi8(chars, _mm_set1_epi8('9' + 1))));
    }
    constexpr Columns all = (Columns{1} << Width) - 1;
    kinds.blanks &= all;
    kinds.digits &= all;
    kinds.minus &= all;
    kinds.points &= all;
    return kinds;
}

// The digits in columns From to To - 1: the blanks and the minus before
// the token count as zeros, which change nothing in front of its digits.
// The count of columns is fixed, so the steps are the same for every token
// of the field.
template <int From, int To>
std::uint64_t digits_in(const char* p)
{
    std::uint64_t value = 0;
    for (int column = From; column < To; ++column) {
        const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(p[column])) - '0';
        value = value * 10 + (digit < 10 ? digit : 0);
    }
    return value;
}

template <const Line& line>
std::size_t read_line(const char* p, const char* end, AtomRecord& atom)
{
    constexpr int width = line.width;
    if (end - p < width + 8)
        return 0;
    std::size_t length;
    if (p[width] == '\n')
        length = width + 1;
    else if (p[width] == '\r' && p[width + 1] == '\n')
        length = width + 2;
    else
        return 0;

    // Every column a blank, digit, minus or point; the points where the
    // reals have them; a blank first in every field and a digit last.
    const Kinds kinds = kinds_of<width>(p);
    if ((kinds.blanks | kinds.digits | kinds.minus | kinds.points) != line.all || kinds.points != line.points
        || (line.starts & ~kinds.blanks) != 0 || (line.ends & ~kinds.digits) != 0)
        return 0;
    // Adding a field's first column to its blanks carries through them to
    // the first that is no blank, and leaves no blank behind only when the
    // blanks come first, all together: then the token is the rest of the
    // field. Ending in a digit, no field carries into the next.
    const Columns firsts = kinds.blanks + line.starts;
    if ((firsts & kinds.blanks) != 0 || (kinds.minus & ~(firsts & ~line.integers)) != 0)
        return 0;

    // Each token read from its field's columns after the first, which holds
    // a blank, the point skipped in reals.
    std::array<std::int32_t, line.max_fields> integers{};
    std::array<PlainRealDigits, line.max_fields> reals{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto read_field = [&]<std::size_t index>(std::integral_constant<std::size_t, index>) {
            constexpr Field field = line.fields[index];
            constexpr int from = field.start + 1;
            constexpr int to = field.start + field.width;
            if constexpr (field.decimals == 0) {
                integers[index] = static_cast<std::int32_t>(digits_in<from, to>(p));
            } else {
                const bool negative = ((kinds.minus >> field.start) & ((Columns{1} << field.width) - 1)) != 0;
                constexpr int point = to - field.decimals - 1;
                const std::uint64_t digits =
                    digits_in<from, point>(p) * ten_to[field.decimals] + digits_in<point + 1, to>(p);
                reals[index] = {1, digits, field.decimals, negative};
            }
        };
        (read_field(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<line.count>{});

    atom.leading = integers[0];
    atom.x = plain_real_value(reals[1]);
    atom.y = plain_real_value(reals[2]);
    atom.z = plain_real_value(reals[3]);
    if constexpr (line.count == bond_line.count) {
        for (std::size_t bond = 0; bond < atom.bonds.size(); ++bond)
            atom.bonds[bond] = integers[4 + bond];
        atom.last = plain_real_value(reals[11]);
    }
    return length;
}

}  // namespace

std::size_t read_written_columns(const char* p, const char* end, AtomLayout layout, AtomRecord& atom)
{
    return layout == AtomLayout::bond_table ? read_line<bond_line>(p, end, atom) : read_line<plain_line>(p, end, atom);
}

#else

std::size_t read_written_columns(const char*, const char*, AtomLayout, AtomRecord&) { return 0; }

#endif

}  // namespace geometry
