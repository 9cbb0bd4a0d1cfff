/*
 * Checks the reading of atom lines by fixed columns against the reading field by field. Each row
 * gives a line, its layout and the length the column reader should return, line ending included,
 * or 0 where it must refuse the line. For an accepted line, by_definition reads the same text from
 * a file through the general reader, and the two records must agree bit for bit. Where the column
 * reader is not built, each row is expected to return 0.
 */
#include "geometry/written_columns.h"

#include "geometry/atom_line.h"
#include "geometry/io_status.h"
#include "geometry/input_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <tuple>

namespace {

// The same line read field by field, as an atom line is defined.
geometry::AtomRecord by_definition(const std::string& line, geometry::AtomLayout layout)
{
    testing_support::TempFolder folder;
    testing_support::write_file(folder / "line", line);
    geometry::IoStatus status;
    geometry::InputFile file{status};
    file.open(folder / "line");
    geometry::AtomRecord atom;
    geometry::read_atom_field_by_field(file, layout, atom);
    return atom;
}

// The lines this program writes are read by their columns, and only those,
// with the values the definition gives, bit for bit; a build without
// them reads none.
TEST(WrittenColumns, OnlyLinesOfTheWrittenShape)
{
    SCOPED_TRACE(geometry::written_columns_built ? "lines read by their columns in this build"
                                                 : "no line read by its columns in this build");
    constexpr auto bond = geometry::AtomLayout::bond_table;
    constexpr auto plain = geometry::AtomLayout::plain;
    // 80 characters: a 4-wide integer, three 12-wide reals, seven 4-wide integers and a 12-wide
    // real. With CR LF that makes 82, with LF alone 81, and the plain layout's first 40 characters
    // with CR LF make 42. The refused rows each break this shape in one way, such as a blank
    // before the line end, a CR without LF, a first column filled with four digits, a plus sign or
    // a fifth decimal.
    const std::string common = "   6   -1.596321   12.011000    0.000000   2   7   0   0   0   0   0      1.5000";
    const struct {
        geometry::AtomLayout layout;
        std::string line;
        std::size_t length;  // 0: not read by the columns in any build
    } cases[] = {
        {bond, common + "\r\n", 82},
        {bond, common + "\n", 81},
        {plain, common.substr(0, 40) + "\r\n", 42},
        {bond, " 999 9999.999999   -0.000000     .500000 999   0   0   0   0   0   0 999999.9999\r\n", 82},
        {bond, common + " \r\n", 0},
        {bond, common + "\r", 0},
        {plain, common + "\r\n", 0},
        {bond, "1234" + common.substr(4) + "\r\n", 0},
        {bond, "   6  +1.596321" + common.substr(15) + "\r\n", 0},
        {bond, "   6   -1.596321   12.011000    0.000000  -2" + common.substr(44) + "\r\n", 0},
        {bond, "   6   -1.596321   12.011000    0.000000   2   7   0   0   0   0   0      1.50000\r\n", 0},
    };
    for (const auto& c : cases) {
        // Room after the line, which the reading needs.
        const std::string text = c.line + std::string(16, ' ') + '\x1a';
        geometry::AtomRecord atom;
        const std::size_t length = geometry::written_columns_built ? c.length : 0;
        // The end pointer stops before the final Ctrl-Z, so the 16 blanks are inside the range
        // handed over and the Ctrl-Z is just past it.
        EXPECT_EQ(geometry::read_written_columns(text.data(), text.data() + text.size() - 1, c.layout, atom), length)
            << c.line;
        if (length != 0) {
            const geometry::AtomRecord expected = by_definition(c.line, c.layout);
            // A plain line has no bonds or last value, so these are taken from the expected record
            // and the comparison covers only the leading number and the coordinates.
            if (c.layout == geometry::AtomLayout::plain) {
                atom.bonds = expected.bonds;
                atom.last = expected.last;
            }
            // Compares the doubles by their bits, since == holds for 0.0 and -0.0 and would miss a
            // lost sign in the row with -0.000000.
            const auto bits = [](const geometry::AtomRecord& a) {
                return std::tuple(a.leading, std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(a.y),
                                  std::bit_cast<std::uint64_t>(a.z), a.bonds, std::bit_cast<std::uint64_t>(a.last));
            };
            EXPECT_EQ(bits(atom), bits(expected)) << c.line;
        }
    }
}

}  // namespace
