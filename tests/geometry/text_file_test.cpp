/*
 * Checks how TextFile cuts numbers out of text, what its end-of-input test leaves unread and how a
 * failed read is reported. Each test hands its bytes to the fixture, which writes them to a file
 * in a fresh folder and opens that. A bad number does not throw: the read returns and leaves code
 * 106 pending outside the file object. status_query hands that code over and resets it to 0, while
 * close throws it, so a test has to query before closing if it expects failures.
 */
#include "geometry/io_status.h"
#include "geometry/text_file.h"
#include "platform/errors.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

class TextFileReading : public ::testing::Test {
protected:
    void open(const std::string& bytes)
    {
        write_file(path, bytes);
        // The status outlives a single file object, so a code left by an earlier test would
        // otherwise show up in this one.
        geometry::clear_status();
        file.open_for_reading(path);
    }

    TempFolder folder;
    std::string path = folder / "in.geom";
    geometry::TextFile file{128};
};

TEST_F(TextFileReading, IntegerTokensEndAfter32Characters)
{
    open("1234567890123456789012345678901234567890 5");
    file.read_integer();  // the first 32 digits: out of range
    EXPECT_EQ(geometry::status_query(), 106);
    // The token is cut, not skipped to the next blank: of the 40 digits, the 8 after the cut are
    // read as a number of their own.
    EXPECT_EQ(file.read_integer(), 34567890);
    EXPECT_EQ(file.read_integer(), 5);
    EXPECT_EQ(geometry::status_query(), 0);
}

TEST_F(TextFileReading, RealTokensEndAfter64Characters)
{
    // 70 characters: the first token takes the 1 and 63 zeros, which is 1e63, and leaves 6 zeros.
    open("1" + std::string(69, '0') + " 2.5");
    EXPECT_EQ(file.read_real(), 1e63);
    EXPECT_EQ(file.read_real(), 0.0);  // the six zeros left over
    EXPECT_EQ(file.read_real(), 2.5);
    EXPECT_EQ(geometry::status_query(), 0);
}

TEST_F(TextFileReading, EndOfInputTestConsumesNothing)
{
    // The literal is split because a hex escape takes every hex digit that follows, so the 5 would
    // become part of it.
    open(" \r\n\x1a" "5");
    EXPECT_FALSE(file.at_end());
    EXPECT_FALSE(file.at_end());
    EXPECT_EQ(file.read_integer(), 0);  // meets the Ctrl-Z
    EXPECT_TRUE(file.at_end());
    geometry::TextFile copy;
    copy.create(folder / "copy");
    EXPECT_TRUE(file.copy_line_to(copy));  // only a line copy passes it
    copy.close();
    EXPECT_EQ(testing_support::read_file(folder / "copy"), "\x1a" "5");
    EXPECT_TRUE(file.at_end());
}

TEST_F(TextFileReading, StatusQueryReturnsAndClears)
{
    open("x 7");
    EXPECT_EQ(file.read_integer(), 0);
    EXPECT_EQ(file.read_integer(), 7);
    // The good read of 7 in between has not cleared the code left by the x.
    EXPECT_EQ(geometry::status_query(), 106);
    EXPECT_EQ(geometry::status_query(), 0);
}

TEST_F(TextFileReading, CloseRaisesWhateverFailureIsPending)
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
    // Throwing the failure also cleared it.
    EXPECT_EQ(geometry::status_query(), 0);
}

}  // namespace
