// Titles of any bytes become text that keeps the SVG well formed.

#include "picture/svg_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using picture::svg_characters;
using picture::xml_escaped;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD
// U+2026, spelled as UTF-8 bytes so that it does not depend on how the compiler encodes literals.
const std::string ellipsis = "\xE2\x80\xA6";

std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The ill-formed cases fix how many replacements a bad sequence gives. E2 82 is a valid beginning
// that breaks off, so it becomes one. E0 80 AF gives three, because 80 may not follow E0 and each
// byte then fails alone; ED A0 80 and F4 90 80 80 fall apart in the same way.
TEST(SvgText, EscapesAndReplacesWhatXmlCannotHold)
{
    struct Case {
        const char* name;
        // Strings rather than char pointers, since one input contains a NUL and needs its length
        // given. Where a literal is split after \xFF, the next letter would otherwise be read as
        // another hex digit.
        std::string bytes, text;
    } cases[] = {
        {"plain",                  "CH3CHO",                 "CH3CHO"},
        {"markup",                 "<a href=\"x\">&'",       "&lt;a href=&quot;x&quot;&gt;&amp;&apos;"},
        {"end of a CDATA section", "]]>",                    "]]&gt;"},
        {"an entity stays text",   "&amp;",                  "&amp;amp;"},
        {"tab, LF and CR stay",    "a\tb\nc\rd",             "a\tb\nc\rd"},
        {"other controls",         std::string("a\0b", 3) + "\x01\x1B\x1F", "a" + R + "b" + R + R + R},
        {"DEL and C1 are allowed", "\x7F\xC2\x85",           "\x7F\xC2\x85"},
        {"U+FFFE and U+FFFF",      "\xEF\xBF\xBE\xEF\xBF\xBF", R + R},
        {"U+FFFD stays",           R,                        R},
        {"four bytes",             "\xF0\x9F\x98\x80",       "\xF0\x9F\x98\x80"},
        {"U+10FFFF",               "\xF4\x8F\xBF\xBF",       "\xF4\x8F\xBF\xBF"},
        // Each maximal ill-formed subsequence is one U+FFFD.
        {"lone byte",              "a\xFF" "b",              "a" + R + "b"},
        {"lone continuation",      "\x80\xBF",               R + R},
        {"lead then ASCII",        "\xC3(",                  R + "("},
        {"truncated at the end",   "x\xE2\x82",              "x" + R},
        {"truncated four",         "\xF0\x9F\x98" "!",       R + "!"},
        {"overlong two",           "\xC0\xAF",               R + R},
        {"overlong three",         "\xE0\x80\xAF",           R + R + R},
        {"surrogate",              "\xED\xA0\x80",           R + R + R},
        {"beyond U+10FFFF",        "\xF4\x90\x80\x80",       R + R + R + R},
        {"F5 and above",           "\xF5\x80",               R + R},
        {"every high byte alone",  "\xC2\xC3",               R + R},
    };
    // 200 is more than any of these inputs holds, so no ellipsis gets in the way. Bytes are
    // repaired first and escaped second.
    for (const Case& c : cases)
        EXPECT_EQ(xml_escaped(svg_characters(c.bytes, 200, false)), c.text) << c.name;
}

TEST(SvgText, KeepsAtMostTheLimitThenAnEllipsis)
{
    // Two bytes a character, to show that the limit counts characters: these 400 bytes pass whole.
    const std::string two_hundred = repeat("\xC3\xA9", 200);  // 400 bytes
    struct Case {
        const char* name;
        std::string bytes;
        // Tells the function that the caller has already dropped something. The ellipsis then
        // appears even for a short text, and still only once when the limit cuts as well.
        bool cut;
        std::string text;
    } cases[] = {
        {"exactly the limit",       two_hundred,                        false, two_hundred},
        {"one more",                two_hundred + "x",                  false, two_hundred + ellipsis},
        {"cut by the caller",       "short",                            true,  "short" + ellipsis},
        {"cut after the limit",     two_hundred + "x",                  true,  two_hundred + ellipsis},
        {"100,000 characters",      std::string(100000, '<'),           false, repeat("&lt;", 200) + ellipsis},
        {"replacements count once", std::string(300, '\x01'),           false, repeat(R, 200) + ellipsis},
        {"empty",                   "",                                 false, ""},
    };
    // Escaping comes after the cut, so 200 kept "<" grow to 800 bytes and no entity is ever split.
    for (const Case& c : cases)
        EXPECT_EQ(xml_escaped(svg_characters(c.bytes, 200, c.cut)), c.text) << c.name;
}

}  // namespace
