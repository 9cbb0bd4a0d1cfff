#include "geometry/atom_line.h"
#include "geometry/io_status.h"
#include "geometry/text_file.h"
#include "platform/errors.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

// What two atoms read after the first line give, one after the other, and
// what follows them: every field's bits, the status after each atom, the
// next integer.
std::string atoms_read(const std::string& path, geometry::AtomLayout layout, std::size_t block)
{
    geometry::clear_status();
    geometry::TextFile file{block};
    file.open_for_reading(path);
    file.skip_line();
    std::string seen;
    const auto add = [&](const char* format, auto value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        seen += text;
    };
    for (int atom = 0; atom < 2; ++atom) {
        try {
            const geometry::AtomRecord read = geometry::read_atom(file, layout);
            add("%d", read.leading);
            for (double coordinate : {read.x, read.y, read.z})
                add(" %a", coordinate);
            for (std::int32_t bond : read.bonds)
                add(" %d", bond);
            add(" %a", read.last);
        } catch (const platform::Error& error) {
            seen += error.what();
        }
        add(" /%d\n", geometry::status_query());
    }
    add("then %d", file.read_integer());
    add(" /%d", geometry::status_query());
    return seen;
}

// A line of the common shape is read in one pass where it stands whole in
// the block; anything else field by field. Both must take the same
// characters and give the same values and failures, so each text is read
// with the block's end everywhere in it, and with every line in one block.
TEST(AtomLine, ReadTheSameInOnePassAndFieldByField)
{
    struct Case {
        const char* name;
        geometry::AtomLayout layout;
        std::string text;
    };
    // Lines are read by their columns only with room after them.
    const std::string tail = std::string(16, ' ') + "\n";
    constexpr auto bond = geometry::AtomLayout::bond_table;
    constexpr auto plain = geometry::AtomLayout::plain;
    const Case cases[] = {
        {"common", bond, "   6   -1.596321   12.011000    0.000000   2   7   0   0   0   0   0      1.5000\r\n"
                         "   1    1.000000   -2.500000   30.250000   1   0   0   0   0   0   0      0.0000\r\n"},
        {"plain", plain, "   6   -1.596321   12.011000    0.000000\r\n   1 1 2 3\n"},
        {"more fields than the layout's", plain, "1 2 3 4 5 6 7\n8 9 10 11\n"},
        {"fields split over lines", plain, "1 2\n3 4\n5 6 7 8\n"},
        {"tabs and a lone CR", plain, "1\t2.5 3\r4\n5 6 7 8\n"},
        {"uncommon tokens", plain, "$1F 1e3 +0.5 -.5\n0x10 12345678901234567890 1.5E-3 9\n"},
        {"malformed", plain, "1 2.5x 3 4\n5 6 7 8\n"},
        {"overflow", plain, "1 1e400 3 4\n5 6 7 8\n"},
        {"Ctrl-Z after the fields", plain, "1 2 3 4 \x1a 5\n6 7 8 9\n"},
        {"Ctrl-Z in a field", plain, "1 2 3\x1a 4\n"},
        {"no line feed at the end", plain, "1 2 3 4\n5 6 7 8"},
        {"a line feed as the last character", plain, "1 2 3 4\n"},
        {"empty lines between", bond, "\n\n1 2 3 4 5 6 7 8 9 10 11 12\n\n13 14 15 16 17 18 19 20 21 22 23 24\n"},
        // In the written columns, and one thing off them.
        {"written columns", bond,
         "  15  999.000000    0.000000 -999.999999   2   3   4   0   0   0   0 999999.9999\r\n"
         " 999   -0.000001     .500000   -.500000 999 100  10   1   0   0   0      0.0000\n   9" + tail},
        {"written columns, plain", plain,
         "   6   -1.596321   12.011000    0.000000\n"
         "  12   -0.000000    1.000000    2.000000\r\n   9" + tail},
        {"a field without a blank before it", plain,
         "1234    0.000000    0.000000    0.000000\n"
         "   6-1234.123456    0.000000    0.000000\n   9" + tail},
        {"a minus or a blank inside a token", plain,
         "   1   -1.5-6321    0.000000    0.000000\n"
         "   1  -1 .596321    0.000000    0.000000\n   9" + tail},
        {"a sign the columns do not hold", plain,
         "  -1    1.000000    0.000000    0.000000\n"
         "   1   +1.000000    0.000000    0.000000\n   9" + tail},
        {"a point out of its column", plain,
         "   1   1.0000000    0.000000    0.000000\n"
         "   1  1.1.000000    0.000000    0.000000\n   9" + tail},
        {"a field of blanks", bond,
         "   1    1.000000    0.000000    0.000000   2       0   0   0   0   0      1.0080\n"
         "   1    1.000000    0.000000    0.000000   2   1   0   0   0   0   0      1.0080\n   9" + tail},
        {"other characters in the columns", plain,
         "   1\t   1.000000    0.000000    0.000000\n"
         "   1    1.000000    0.00000\xe9    0.000000\n   9" + tail},
        {"other characters inside tokens", plain,
         "   1   1x.000000    0.000000    0.000000\n"
         "  \xe9" "1    1.000000    0.000000    0.000000\n   9" + tail},
        {"a character after the last column", plain,
         "   1    1.000000    0.000000    0.0000005\n"
         "   1    1.000000    0.000000    0.0000007\r\n   9" + tail},
        {"other line ends", plain,
         "   1    1.000000    0.000000    0.000000 \r\n"
         "   1    1.000000    0.000000    0.000000\r   9\n   8\n"},
        {"Ctrl-Z in the columns", plain,
         "   1    1.000000    0.000000    0.000000\n"
         "   1    1.000000  \x1a 0.000000    0.000000\n   9" + tail},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder / "in.geom";
        write_file(path, std::string("title\n") + c.text);
        const std::string whole = atoms_read(path, c.layout, 4096);
        for (std::size_t block = 1; block <= c.text.size() + 7; ++block)
            EXPECT_EQ(atoms_read(path, c.layout, block), whole) << c.name << ", block of " << block;
    }
}

}  // namespace
