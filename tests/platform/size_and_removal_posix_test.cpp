// What a progress display and a cancelled run ask of a file: its size, when
// it has one, and removal of what a run wrote, but only a regular file.

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

TEST(FileSize, IsKnownForRegularFilesOnly)
{
    TempFolder folder;
    write_file(folder / "in.geom", std::string(1234, 'x'));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::int64_t size;
    } cases[] = {
        {folder / "in.geom", 1234},
        {folder / "fifo", -1},
        {"/dev/zero", -1},
    };
    for (const Case& c : cases) {
        platform::File file;
        ASSERT_EQ(platform::open_existing(c.path, platform::Access::read, file, platform::Names::literal), 0);
        EXPECT_EQ(file.size(), c.size) << c.path;
    }
    platform::File closed;
    EXPECT_EQ(closed.size(), -1);
}

TEST(RemoveRegularFile, LeavesEverythingElseAlone)
{
    TempFolder folder;
    write_file(folder / "out.geom", "written");
    write_file(folder / "target.geom", "kept");
    std::filesystem::create_symlink(folder / "target.geom", folder / "link.geom");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder");

    EXPECT_EQ(platform::remove_regular_file(folder / "out.geom"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.geom"));
    for (const char* name : {"link.geom", "fifo", "folder"}) {
        EXPECT_EQ(platform::remove_regular_file(folder / name), 0) << name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / name))) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "target.geom"));
    EXPECT_EQ(platform::remove_regular_file("/dev/null"), 0);
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
    EXPECT_EQ(platform::remove_regular_file(folder / "missing.geom"), 2);
}

}  // namespace
