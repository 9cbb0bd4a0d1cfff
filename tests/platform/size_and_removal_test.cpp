// What a progress display and a cancelled run ask of a file: its size, and
// removal of what a run wrote, but only of a regular file.

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

TEST(FileSize, OfARegularFile)
{
    TempFolder folder;
    write_file(folder / "in.geom", std::string(1234, 'x'));
    platform::File file;
    ASSERT_EQ(platform::open_existing(folder / "in.geom", platform::Access::read, file, platform::Names::literal), 0);
    EXPECT_EQ(file.size(), 1234);
    file.close();
    EXPECT_EQ(file.size(), -1);
}

TEST(RemoveRegularFile, RemovesAFileAndLeavesAFolder)
{
    TempFolder folder;
    write_file(folder / "out.geom", "written");
    std::filesystem::create_directory(folder / "folder");
    EXPECT_EQ(platform::remove_regular_file(folder / "out.geom", platform::Names::literal), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.geom"));
    EXPECT_EQ(platform::remove_regular_file(folder / "folder", platform::Names::literal), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder"));
    EXPECT_EQ(platform::remove_regular_file(folder / "missing.geom", platform::Names::literal), 2);
}

}  // namespace
