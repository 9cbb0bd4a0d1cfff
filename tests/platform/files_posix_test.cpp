#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/scoped_umask.h"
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

// The read-only attribute is the user's to set: a umask without write bits
// must not give it to a file we make, or saving twice to one output fails.
TEST_F(PosixFiles, FilesWeMakeStayWritableWhateverTheUmask)
{
    namespace fs = std::filesystem;
    testing_support::ScopedUmask umask(0222);
    const std::string through_link = folder / "link";
    fs::create_symlink(folder / "target", through_link);
    for (const std::string& path : {input, input, through_link, through_link}) {
        File output;
        ASSERT_EQ(platform::create_always(path, Access::write, output), 0) << path;
        std::size_t done = 0;
        ASSERT_EQ(output.write("turned", 6, done), 0);
        ASSERT_EQ(output.close(), 0);
    }
    const fs::perms made = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                         | fs::perms::others_read;
    EXPECT_EQ(fs::status(input).permissions(), made);
    EXPECT_EQ(fs::status(folder / "target").permissions(), made);

    fs::permissions(input, fs::perms::owner_write, fs::perm_options::remove);
    File refused;
    EXPECT_EQ(platform::create_always(input, Access::write, refused), 5);
    EXPECT_EQ(read_file(input), "turned");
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
