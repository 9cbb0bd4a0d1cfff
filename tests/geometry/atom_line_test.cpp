/*
 * Checks that the fast ways of reading atom lines give the same result as the defining, slow
 * reading. A table holds short texts, each with the layout to read it by and the names of the
 * shortcuts expected to take it. Every text is written to a file and handed to
 * atom_line_differences, which returns an empty string when the two readings agree. The first pass
 * has the text in one block and also checks which shortcuts took it; further passes move the
 * block's end through the file and compare the readings alone.
 */
#include "geometry/atom_layout.h"
#include "tests/reference/atom_line_differences.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

using geometry::AtomLayout;

// Wherever a shortcut takes a line it reads what the definition reads:
// each text with the block's end at every character of it, and with every
// line in one block, where the shortcuts take what `taken_by` says of
// those this build has.
TEST(AtomLine, EachShortcutReadsAsTheDefinition)
{
    // A build need not have every shortcut the table names, so the expectations are cut down to
    // this set further on.
    const std::set<std::string> built = atom_line_differences::shortcuts_of_this_build();
    std::string routes = "shortcuts of this build:";
    for (const std::string& name : built)
        routes += " " + name;
    // Adds the list of shortcuts to the message of any failure below, since the same row can
    // expect different things in different builds.
    SCOPED_TRACE(routes);
    struct Case {
        const char* name;
        AtomLayout layout;
        std::string text;
        std::set<std::string> taken_by;  // of the first two lines, in one block
    };
    // Lines are read by their columns only with room after them.
    const std::string tail = std::string(16, ' ') + "\n";
    constexpr auto bond = geometry::AtomLayout::bond_table;
    constexpr auto plain = geometry::AtomLayout::plain;
    // Each text starts where the first atom line does; the title line is put before it when the
    // file is written. An empty set means that no shortcut may report the text as taken, though
    // the readings must still agree. Literals such as "\xe9" "1" are split because a hexadecimal
    // escape would otherwise take in the digit after it.
    const Case cases[] = {
        {"common", bond, "   6   -1.596321   12.011000    0.000000   2   7   0   0   0   0   0      1.5000\r\n"
                         "   1    1.000000   -2.500000   30.250000   1   0   0   0   0   0   0      0.0000\r\n", {"written columns", "one pass"}},
        {"plain", plain, "   6   -1.596321   12.011000    0.000000\r\n   1 1 2 3\n", {"written columns", "one pass"}},
        {"more fields than the layout's", plain, "1 2 3 4 5 6 7\n8 9 10 11\n", {"one pass"}},
        {"more fields after other separators", plain, "1 2 3 4 \t\x01\xe9\r\n5 6 7 8 \t\r\n", {"one pass"}},
        {"more fields after uncommon tokens", plain, "$1F 1e3 +0.5 -.5 \t 6\n1 2 3 4\n", {"one pass"}},
        {"more fields than the bond table's", bond, "1 2 3 4 5 6 7 8 9 10 11 12 13\n", {"one pass"}},
        {"fields split over lines", plain, "1 2\n3 4\n5 6 7 8\n", {"one pass"}},
        {"tabs and a lone CR", plain, "1\t2.5 3\r4\n5 6 7 8\n", {"one pass"}},
        {"uncommon tokens", plain, "$1F 1e3 +0.5 -.5\n0x10 12345678901234567890 1.5E-3 9\n", {}},
        {"malformed", plain, "1 2.5x 3 4\n5 6 7 8\n", {"one pass"}},
        {"overflow", plain, "1 1e400 3 4\n5 6 7 8\n", {}},
        {"Ctrl-Z after the fields", plain, "1 2 3 4 \x1a 5\n6 7 8 9\n", {}},
        {"Ctrl-Z in a field", plain, "1 2 3\x1a 4\n", {}},
        {"Ctrl-Z after more fields", plain, "1 2 3 4 5 \x1a 6\n7 8 9 10\n", {}},
        {"no line feed at the end", plain, "1 2 3 4\n5 6 7 8", {"one pass"}},
        {"a line feed as the last character", plain, "1 2 3 4\n", {"one pass"}},
        {"empty lines between", bond, "\n\n1 2 3 4 5 6 7 8 9 10 11 12\n\n13 14 15 16 17 18 19 20 21 22 23 24\n", {}},
        // In the written columns, and one thing off them.
        {"written columns", bond,
         "  15  999.000000    0.000000 -999.999999   2   3   4   0   0   0   0 999999.9999\r\n"
         " 999   -0.000001     .500000   -.500000 999 100  10   1   0   0   0      0.0000\n   9" + tail, {"written columns", "one pass"}},
        {"written columns, plain", plain,
         "   6   -1.596321   12.011000    0.000000\n"
         "  12   -0.000000    1.000000    2.000000\r\n   9" + tail, {"written columns", "one pass"}},
        {"a field without a blank before it", plain,
         "1234    0.000000    0.000000    0.000000\n"
         "   6-1234.123456    0.000000    0.000000\n   9" + tail, {"one pass"}},
        {"a minus or a blank inside a token", plain,
         "   1   -1.5-6321    0.000000    0.000000\n"
         "   1  -1 .596321    0.000000    0.000000\n   9" + tail, {"one pass"}},
        {"a sign the columns do not hold", plain,
         "  -1    1.000000    0.000000    0.000000\n"
         "   1   +1.000000    0.000000    0.000000\n   9" + tail, {"one pass"}},
        {"a point out of its column", plain,
         "   1   1.0000000    0.000000    0.000000\n"
         "   1  1.1.000000    0.000000    0.000000\n   9" + tail, {"one pass"}},
        {"a field of blanks", bond,
         "   1    1.000000    0.000000    0.000000   2       0   0   0   0   0      1.0080\n"
         "   1    1.000000    0.000000    0.000000   2   1   0   0   0   0   0      1.0080\n   9" + tail, {}},
        {"other characters in the columns", plain,
         "   1\t   1.000000    0.000000    0.000000\n"
         "   1    1.000000    0.00000\xe9    0.000000\n   9" + tail, {}},
        {"other characters inside tokens", plain,
         "   1   1x.000000    0.000000    0.000000\n"
         "  \xe9" "1    1.000000    0.000000    0.000000\n   9" + tail, {}},
        {"a character after the last column", plain,
         "   1    1.000000    0.000000    0.0000005\n"
         "   1    1.000000    0.000000    0.0000007\r\n   9" + tail, {"one pass"}},
        {"other line ends", plain,
         "   1    1.000000    0.000000    0.000000 \r\n"
         "   1    1.000000    0.000000    0.000000\r   9\n   8\n", {"one pass"}},
        {"Ctrl-Z in the columns", plain,
         "   1    1.000000    0.000000    0.000000\n"
         "   1    1.000000  \x1a 0.000000    0.000000\n   9" + tail, {"written columns", "one pass"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder / "in.geom";
        write_file(path, "title\n" + c.text);
        std::set<std::string> taken_by;
        // A block of 4096 bytes is longer than any text here with its title, so no block boundary
        // gets in a shortcut's way and taken_by depends on the text alone.
        EXPECT_EQ(atom_line_differences::shortcuts_against_definition(path, c.layout, 4096, 2, &taken_by), "")
            << c.name;
        std::set<std::string> expected;
        // Both ranges come from std::set and are therefore sorted, as set_intersection requires.
        // In a build with "one pass" alone, a row that names both shortcuts expects just "one
        // pass".
        std::set_intersection(c.taken_by.begin(), c.taken_by.end(), built.begin(), built.end(),
                              std::inserter(expected, expected.end()));
        EXPECT_EQ(taken_by, expected) << c.name;
        // The title line adds 6 bytes, so the sizes run from 1 to one past the file's length: the
        // text "1 2 3 4\n" has 8 bytes, its file 14, and the blocks go from 1 to 15. Which
        // shortcut applies changes with the boundary, so only the readings are compared here.
        for (std::size_t block = 1; block <= c.text.size() + 7; ++block)
            EXPECT_EQ(atom_line_differences::shortcuts_against_definition(path, c.layout, block, 2), "") << c.name;
    }
}

}  // namespace
