// File size and removal for what is no regular file: FIFOs, devices, links.

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using testing_support::TempFolder;
using testing_support::write_file;

namespace {

TEST(FileSize, IsUnknownForAFifoOrADevice)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const std::string& path : {folder / "fifo", std::string("/dev/zero")}) {
        platform::File file;
        // Nothing opens the FIFO for writing, and a plain POSIX open for reading waits for a
        // writer. The test therefore hangs if open_existing waits.
        ASSERT_EQ(platform::open_existing(path, platform::Access::read, file), 0);
        EXPECT_EQ(file.size(), -1) << path;
    }
}

TEST(RemoveRegularFile, LeavesLinksFifosAndDevicesAlone)
{
    TempFolder folder;
    write_file(folder / "target.geom", "kept");
    std::filesystem::create_symlink(folder / "target.geom", folder / "link.geom");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const char* name : {"link.geom", "fifo"}) {
        // Leaving the entry alone counts as success, so the code alone does not tell whether
        // anything was removed.
        EXPECT_EQ(platform::remove_regular_file(folder / name), 0) << name;
        // symlink_status looks at the link itself, where a plain exists(path) would follow it and
        // report on the target.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / name))) << name;
    }
    // A removal that followed the link would have taken this file.
    EXPECT_TRUE(std::filesystem::exists(folder / "target.geom"));
    EXPECT_EQ(platform::remove_regular_file("/dev/null"), 0);
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

}  // namespace
