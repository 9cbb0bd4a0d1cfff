#include "picture/svg_text.h"

namespace picture {

namespace {

constexpr char32_t replacement = U'\uFFFD';
constexpr char32_t ellipsis = U'\u2026';

struct Decoded {
    char32_t character;  // `replacement` for an ill-formed subsequence
    std::size_t length;  // bytes taken, at least 1
};

// One character from the start of `bytes` (not empty). The ranges of each
// byte after the first are those of the Unicode Standard's table of
// well-formed UTF-8; an ill-formed subsequence ends before the first byte
// outside its range.
Decoded decode(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned first = byte(0);
    if (first < 0x80)
        return {first, 1};
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // range of the second byte
    char32_t value;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        value = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        value = first & 0x0F;
        if (first == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (first == 0xED)
            high = 0x9F;  // no surrogates
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        value = first & 0x07;
        if (first == 0xF0)
            low = 0x90;
        else if (first == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {replacement, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return {replacement, i};
        const unsigned next = byte(i);
        if (next < low || next > high)
            return {replacement, i};
        value = value << 6 | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {value, length};
}

// XML 1.0's Char: tab, LF, CR, U+0020 to U+D7FF, U+E000 to U+FFFD and
// U+10000 to U+10FFFF.
bool allowed_in_xml(char32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u32string svg_characters(std::string_view bytes, std::size_t limit, bool cut)
{
    std::u32string text;
    while (!bytes.empty() && text.size() < limit) {
        const Decoded next = decode(bytes);
        text += allowed_in_xml(next.character) ? next.character : replacement;
        bytes.remove_prefix(next.length);
    }
    if (!bytes.empty() || cut)
        text += ellipsis;
    return text;
}

std::string xml_escaped(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: append_utf8(out, allowed_in_xml(c) ? c : replacement);
        }
    }
    return out;
}

}  // namespace picture
