#pragma once
// The written form of one number field, held on the stack: writing a field
// allocates nothing.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace geometry {

struct FieldText {
    // Room for the widest field: widths beyond it are cut to it.
    static constexpr int capacity = 64;

    char chars[capacity];
    std::size_t size = 0;

    std::string_view view() const { return {chars, size}; }
};

// Writes `count` (0 to FieldText::capacity) blanks at the start of a field,
// `out`, which has room for FieldText::capacity characters; returns their
// end. Up to 16 go in one fixed-size store, whose blanks beyond `count` the
// rest of the field overwrites.
inline char* write_blanks(char* out, int count)
{
    if (count <= 16)
        std::memcpy(out, "                ", 16);
    else
        std::memset(out, ' ', static_cast<std::size_t>(count));
    return out + count;
}

}  // namespace geometry
