#pragma once
// Appends SVG text. Coordinates are written in tenths of a pixel, which no
// eye tells apart and which keeps 20,000 atoms with their bonds small.
//
//   svg.tenths(-5)  -> "-0.5"      svg.number(12.04) -> "12"
//   svg.colour(0xFF0D0D) -> "#ff0d0d"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace picture {

class Svg {
public:
    Svg& operator<<(std::string_view text)
    {
        out_ += text;
        return *this;
    }
    Svg& operator<<(char c)
    {
        out_ += c;
        return *this;
    }
    Svg& integer(std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out_.append(digits, end);
        return *this;
    }
    // 12.3, 12, -0.5
    Svg& tenths(std::int64_t t)
    {
        if (t < 0) {
            out_ += '-';
            t = -t;
        }
        integer(t / 10);
        if (t % 10 != 0) {
            out_ += '.';
            out_ += static_cast<char>('0' + t % 10);
        }
        return *this;
    }
    Svg& number(double value) { return tenths(tenths_of(value)); }
    Svg& colour(std::uint32_t rgb)
    {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
        out_ += text;
        return *this;
    }

    static std::int64_t tenths_of(double value)
    {
        return std::llround(std::clamp(value, -1e6, 1e6) * 10);
    }
    // `value` as number() writes it.
    static double as_written(double value) { return static_cast<double>(tenths_of(value)) / 10; }

    std::string& text() { return out_; }

private:
    std::string out_;
};

}  // namespace picture
