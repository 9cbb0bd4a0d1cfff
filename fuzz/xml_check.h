/*
 * Checks a document for XML well-formedness and answers with the first problem found, as text, or
 * an empty string. The whole document first passes a byte-level check of UTF-8 and allowed
 * characters, so the later scan can search for ASCII delimiters without meeting half a character.
 * That scan then walks from '<' to '<', checking the text between tags, and keeps a stack of open
 * element names that end tags must pop in reverse order. Names on the stack are views into the
 * document, which must stay alive and unchanged during the call. The picture fuzzer aborts on a
 * non-empty answer.
 */
#pragma once
// Enough of an XML 1.0 parser to say where a picture would not be well
// formed in the ways it could break: UTF-8 and the characters XML allows,
// markup in text, entities, quoted attributes, comments, balanced elements
// and one root.

#include "fuzz/harness.h"

#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

namespace xml_detail {

// The characters of `text` as UTF-8; false at an ill-formed sequence or a
// character outside XML's Char.
FUZZ_HARNESS inline bool characters_allowed(std::string_view text, std::string& problem)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // continuation byte (0x80 to 0xBF) in lead position matches no case and gets 0, which the
        // next test refuses along with a sequence cut off by the end of the text.
        std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            problem = "ill-formed UTF-8 at " + std::to_string(i);
            return false;
        }
        // Only the payload bits of the lead byte are kept; each continuation byte then adds six
        // more. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                problem = "ill-formed UTF-8 at " + std::to_string(i);
                return false;
            }
            c = c << 6 | (next & 0x3F);
        }
        // The smallest code point each length may encode, indexed by length, so that overlong
        // forms are refused: C0 80 decodes to 0, below the 0x80 needed for two bytes. Surrogates,
        // such as ED A0 80 for 0xD800, pass this test but fall in the gap between the ranges of
        // xml_char.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool xml_char = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                              || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (c < least[length] || !xml_char) {
            problem = "character XML forbids at " + std::to_string(i);
            return false;
        }
        i += length;
    }
    return true;
}

// One set serves element and attribute names alike. A non-ASCII byte is outside it and so ends a
// name.
FUZZ_HARNESS inline bool name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == ':' || c == '.';
}

// Text or an attribute value: no '<', every '&' an entity.
FUZZ_HARNESS inline bool plain_text(std::string_view text, std::string& problem)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            problem = "'<' in text";
            return false;
        }
        if (text[i] != '&')
            continue;
        const std::size_t end = text.find(';', i);
        // Without a ';' the entity is left empty, which matches no known name, so a bare '&' is
        // reported below.
        const std::string_view entity = text.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1);
        bool known = entity == "lt" || entity == "gt" || entity == "amp" || entity == "quot" || entity == "apos";
        // The digits start after "#x" or after "#": in "#x41" the search begins at index 2, in
        // "#65" at index 1.
        if (!known && entity.size() >= 2 && entity[0] == '#')
            known = entity.find_first_not_of(entity[1] == 'x' ? "0123456789abcdefABCDEF" : "0123456789",
                                             entity[1] == 'x' ? 2 : 1)
                    == std::string_view::npos;
        if (!known) {
            problem = "'&' that starts no entity";
            return false;
        }
    }
    return true;
}

}  // namespace xml_detail

// "" when `document` is well formed as far as this looks, else what is wrong.
FUZZ_HARNESS inline std::string xml_problem(std::string_view document)
{
    using namespace xml_detail;
    std::string problem;
    if (!characters_allowed(document, problem))
        return problem;
    std::vector<std::string_view> open;
    bool root_seen = false;
    std::size_t i = 0;
    if (document.substr(0, 5) == "<?xml") {
        i = document.find("?>");
        if (i == std::string_view::npos)
            return "unclosed XML declaration";
        i += 2;
    }
    while (i < document.size()) {
        const std::size_t tag = document.find('<', i);
        const std::string_view text = document.substr(i, tag == std::string_view::npos ? std::string_view::npos : tag - i);
        // With no element open this covers the text before the root as well as after it; only
        // white space may stand there.
        if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos)
            return "text outside the root";
        if (text.find("]]>") != std::string_view::npos)
            return "']]>' in text";
        if (!plain_text(text, problem))
            return problem;
        if (tag == std::string_view::npos)
            break;
        if (document.substr(tag, 4) == "<!--") {
            // The first "--" after the opening must already be the one in "-->". So "<!-- a -- b
            // -->" is refused at its inner "--", and "<!-- a --->" because the three characters
            // found are "---".
            const std::size_t end = document.find("--", tag + 4);
            if (end == std::string_view::npos || document.substr(end, 3) != "-->")
                return "'--' inside a comment, or an unclosed one";
            i = end + 3;
            continue;
        }
        // Only a provisional end: a '>' within an attribute value may have been found, which the
        // attribute loop corrects. End tags hold no values, so for them it is final.
        const std::size_t end = document.find('>', tag);
        if (end == std::string_view::npos)
            return "unclosed tag";
        std::string_view inside = document.substr(tag + 1, end - tag - 1);
        if (!inside.empty() && inside[0] == '/') {
            // The emptiness test must come first, as back() on an empty vector is undefined.
            if (open.empty() || inside.substr(1) != open.back())
                return "unbalanced end tag </" + std::string(inside.substr(1)) + ">";
            open.pop_back();
            i = end + 1;
            continue;
        }
        // A '>' inside a quoted value does not end the tag.
        std::size_t at = 0;
        std::size_t name_end = 0;
        while (name_end < inside.size() && name_char(inside[name_end]))
            ++name_end;
        // Any "<!" other than a comment, and any "<?" after the leading declaration, also ends
        // here, since '!' and '?' are not name characters.
        if (name_end == 0)
            return "tag without a name";
        const std::string_view name = inside.substr(0, name_end);
        at = name_end;
        std::vector<std::string_view> attributes;
        std::size_t tag_end = end;
        // Each round reads one name="value" pair, until the tag's text is used up or only the '/'
        // of an empty element remains.
        for (;;) {
            while (at < inside.size() && (inside[at] == ' ' || inside[at] == '\n' || inside[at] == '\t'))
                ++at;
            if (at == inside.size() || (inside[at] == '/' && at + 1 == inside.size()))
                break;
            std::size_t attribute_end = at;
            while (attribute_end < inside.size() && name_char(inside[attribute_end]))
                ++attribute_end;
            // Both the '=' and the opening quote must lie before the provisional end. Only double
            // quotes are taken.
            if (attribute_end == at || attribute_end + 1 >= inside.size() || inside[attribute_end] != '='
                || inside[attribute_end + 1] != '"')
                return "malformed attribute in <" + std::string(name) + ">";
            const std::string_view attribute = inside.substr(at, attribute_end - at);
            for (std::string_view seen : attributes)
                if (seen == attribute)
                    return "attribute given twice";
            attributes.push_back(attribute);
            const std::size_t value_start = tag + 1 + attribute_end + 2;
            // The closing quote is sought in the document, not in `inside`, which may stop short
            // within the value. For <a b="1>2" c="3"> at 0, `inside` is first cut at the '>' at 7;
            // the quote is found at 9 and the search below moves the tag's end to 16.
            const std::size_t quote = document.find('"', value_start);
            if (quote == std::string_view::npos)
                return "unclosed attribute value";
            if (!plain_text(document.substr(value_start, quote - value_start), problem))
                return problem;
            tag_end = document.find('>', quote);
            if (tag_end == std::string_view::npos)
                return "unclosed tag";
            inside = document.substr(tag + 1, tag_end - tag - 1);
            // Back from a document position to an index into `inside`, which starts at tag + 1. In
            // that example 9 becomes 9, the space before c.
            at = quote + 1 - (tag + 1);
        }
        const bool empty = !inside.empty() && inside.back() == '/';
        // An empty stack means this element is at the top level. The flag is set for an empty root
        // such as <svg/> too, which never reaches the stack.
        if (open.empty()) {
            if (root_seen)
                return "a second root";
            root_seen = true;
        }
        if (!empty)
            open.push_back(name);
        i = tag_end + 1;
    }
    if (!open.empty())
        return "unclosed <" + std::string(open.back()) + ">";
    // Reached by an empty document, or one with only a declaration, comments and white space.
    if (!root_seen)
        return "no root element";
    return "";
}

}  // namespace fuzzing
