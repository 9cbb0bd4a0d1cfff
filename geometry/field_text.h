#pragma once
// The written form of one number field, held on the stack: writing a field
// allocates nothing.

#include <cstddef>
#include <string_view>

namespace geometry {

struct FieldText {
    // Room for the widest field: widths beyond it are cut to it.
    static constexpr int capacity = 64;

    char chars[capacity];
    std::size_t size = 0;

    std::string_view view() const { return {chars, size}; }
};

}  // namespace geometry
