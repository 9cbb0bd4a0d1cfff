#include "geometry/input_file.h"
#include "geometry/io_status.h"
#include "geometry/output_file.h"
#include "platform/errors.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

class InputFileReading : public ::testing::Test {
protected:
    void open(const std::string& bytes)
    {
        write_file(path, bytes);
        file.open(path);
    }

    TempFolder folder;
    std::string path = folder / "in.geom";
    geometry::IoStatus status;
    geometry::InputFile file{status, 128};
};

TEST_F(InputFileReading, IntegerTokensEndAfter32Characters)
{
    open("1234567890123456789012345678901234567890 5");
    file.read_integer();  // the first 32 digits: out of range
    EXPECT_EQ(status.query(), 106);
    EXPECT_EQ(file.read_integer(), 34567890);
    EXPECT_EQ(file.read_integer(), 5);
    EXPECT_EQ(status.query(), 0);
}

TEST_F(InputFileReading, RealTokensEndAfter64Characters)
{
    open("1" + std::string(69, '0') + " 2.5");
    EXPECT_EQ(file.read_real(), 1e63);
    EXPECT_EQ(file.read_real(), 0.0);  // the six zeros left over
    EXPECT_EQ(file.read_real(), 2.5);
    EXPECT_EQ(status.query(), 0);
}

TEST_F(InputFileReading, EndOfInputTestConsumesNothing)
{
    open(" \r\n\x1a" "5");
    EXPECT_FALSE(file.at_end());
    EXPECT_FALSE(file.at_end());
    EXPECT_EQ(file.read_integer(), 0);  // meets the Ctrl-Z
    EXPECT_TRUE(file.at_end());
    geometry::OutputFile copy{status};
    copy.create(folder / "copy");
    EXPECT_TRUE(file.copy_line_to(copy));  // only a line copy passes it
    copy.close();
    EXPECT_EQ(testing_support::read_file(folder / "copy"), "\x1a" "5");
    EXPECT_TRUE(file.at_end());
}

TEST_F(InputFileReading, StatusQueryReturnsAndClears)
{
    open("x 7");
    EXPECT_EQ(file.read_integer(), 0);
    EXPECT_EQ(file.read_integer(), 7);
    EXPECT_EQ(status.query(), 106);
    EXPECT_EQ(status.query(), 0);
}

TEST_F(InputFileReading, CloseRaisesWhateverFailureIsPending)
{
    open("x");
    file.read_integer();
    try {
        file.close();
        FAIL() << "no error";
    } catch (const platform::IoError& error) {
        EXPECT_EQ(error.code(), 106);
        EXPECT_STREQ(error.what(), "Invalid numeric input");
    }
    EXPECT_EQ(status.query(), 0);
}

// Each token read where it stands in a block or gathered across blocks,
// the block's end anywhere in it, gives the same values and failures.
TEST(InputFileBlocks, FieldsAreTheSameWhereverTheBlocksEnd)
{
    TempFolder folder;
    const std::string path = folder / "in.geom";
    write_file(path, "  12 -3.25\t7\r\n0x1F 1e3 -0 .5 123456789 1234567890 9.99e2 " + std::string(70, '7')
                         + " -1.596321 1.5x 4 \n\r\n 26.0738\x1a 5");
    const auto reads = [&](std::size_t block) {
        geometry::IoStatus status;
        geometry::InputFile file{status, block};
        file.open(path);
        std::ostringstream seen;
        for (char kind : std::string("IRIIRRRIIRRRRRIRIR")) {
            if (kind == 'I')
                seen << file.read_integer();
            else
                seen << std::hexfloat << file.read_real();
            seen << '/' << status.query() << ' ';
        }
        seen << file.at_end();
        return seen.str();
    };
    const std::string whole = reads(4096);
    // 64 sevens, then the 6 left over; "1.5x" is malformed and gives 15;
    // at the Ctrl-Z the fields read 0 without failure.
    EXPECT_EQ(whole, "12/0 -0x1.ap+1/0 7/0 31/0 0x1.f4p+9/0 -0x0p+0/0 0x1p-1/0 123456789/0 1234567890/0 "
                     "0x1.f38p+9/0 0x1.2e81f7c8717bep+212/0 0x1.7bc62p+19/0 -0x1.98a87e38eb032p+0/0 "
                     "0x1.ep+3/106 4/0 0x1.a12e48e8a71dep+4/0 0/0 0x0p+0/0 1");
    for (std::size_t block = 1; block <= 130; ++block)
        EXPECT_EQ(reads(block), whole) << block;
}

// Separators in a run across many blocks, as a damaged file may hold.
TEST(InputFileBlocks, ALongRunOfSeparators)
{
    TempFolder folder;
    const std::string path = folder / "in.geom";
    write_file(path, std::string(4'000'000, ' ') + "\r\n\t 7");
    geometry::IoStatus status;
    geometry::InputFile file{status, 16};
    file.open(path);
    EXPECT_EQ(file.read_integer(), 7);
    EXPECT_EQ(status.query(), 0);
}

// The line of the first failure counts every line feed before it, in
// every block read before.
TEST(InputFileBlocks, FirstFailureNamesItsLine)
{
    TempFolder folder;
    const std::string path = folder / "in.geom";
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += i % 2 ? "1 2\n" : "1\r\n";
    // 600 blank lines: more line feeds in a row than a byte counts.
    write_file(path, lines + std::string(600, '\n') + "  x\n");
    for (std::size_t block : {1u, 7u, 128u, 255u, 256u, 1000u, 65536u}) {
        geometry::IoStatus status;
        geometry::InputFile file{status, block};
        file.open(path);
        while (!file.at_end() && status.query() == 0) {
            file.read_integer();
            file.skip_line();
        }
        EXPECT_EQ(file.first_failure().line, 3601) << block;
    }
}

}  // namespace
