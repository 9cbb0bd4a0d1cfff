#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using platform::Access;
using platform::File;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

class PosixFiles : public ::testing::Test {
protected:
    void TearDown() override { platform::system_calls() = platform::real_system_calls(); }

    TempFolder folder;
    std::string input = folder / "input.geom";
};

TEST_F(PosixFiles, ASymlinkToTheOpenFileIsNeverEmptied)
{
    write_file(input, "precious");
    std::filesystem::create_symlink(input, folder / "symlink");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    File writer;
    EXPECT_EQ(platform::create_always(folder / "symlink", Access::write, writer), 32);
    EXPECT_EQ(read_file(input), "precious");
}

TEST_F(PosixFiles, AFifoWithoutPeerNeverHangs)
{
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    File reader;
    ASSERT_EQ(platform::open_existing(folder / "fifo", Access::read, reader), 0);
    char buffer[8];
    std::size_t done = 1;
    EXPECT_EQ(reader.read(buffer, sizeof buffer, done), 0);
    EXPECT_EQ(done, 0u);  // no writer: the end of the input
    ASSERT_EQ(reader.close(), 0);
    File writer;
    EXPECT_NE(platform::create_always(folder / "fifo", Access::write, writer), 0);
}

TEST_F(PosixFiles, FullDiskIsCode112)
{
    File file;
    ASSERT_EQ(platform::create_always("/dev/full", Access::write, file), 0);
    std::size_t done = 1;
    EXPECT_EQ(file.write("x", 1, done), 112);
    EXPECT_EQ(done, 0u);
}

}  // namespace
