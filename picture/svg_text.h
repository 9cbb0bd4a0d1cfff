#pragma once
// Text of any bytes made safe for an SVG file: always well-formed XML 1.0.
//
//   svg_characters("a\xFF" "b", 200, false)  -> U"a\uFFFDb"   (ill-formed UTF-8)
//   svg_characters("x\x01y", 200, false)     -> U"x\uFFFDy"   (a control XML forbids)
//   svg_characters("abcdef", 3, false)       -> U"abc…"
//   xml_escaped(U"<a & \"b\">")              -> "&lt;a &amp; &quot;b&quot;&gt;"

#include <cstddef>
#include <string>
#include <string_view>

namespace picture {

// The first `limit` characters of `bytes` read as UTF-8, then "…" when
// more follow or when `cut` says that the text went on beyond `bytes`. Each
// maximal ill-formed subsequence (the Unicode Standard's recommended
// practice, as browsers decode) and each character that XML 1.0 forbids
// (controls other than tab, LF and CR; U+FFFE and U+FFFF) counts as one
// character, U+FFFD.
std::u32string svg_characters(std::string_view bytes, std::size_t limit, bool cut);

// UTF-8 for XML text and attribute values, with <, >, &, " and ' as
// entities; a character that XML forbids becomes U+FFFD.
std::string xml_escaped(std::u32string_view text);

}  // namespace picture
