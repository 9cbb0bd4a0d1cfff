#include "geometry/written_columns.h"

#include "geometry/atom_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The lines this program writes are read by their columns, and only those:
// the values of both ways are compared in atom_line_test.
TEST(WrittenColumns, OnlyLinesOfTheWrittenShape)
{
    constexpr auto bond = geometry::AtomLayout::bond_table;
    constexpr auto plain = geometry::AtomLayout::plain;
    const std::string common = "   6   -1.596321   12.011000    0.000000   2   7   0   0   0   0   0      1.5000";
    const struct {
        geometry::AtomLayout layout;
        std::string line;
        std::size_t length;  // 0: not read by the columns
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
        EXPECT_EQ(geometry::read_written_columns(text.data(), text.data() + text.size() - 1, c.layout, atom), c.length)
            << c.line;
    }
}

}  // namespace
