/*
 * Exercises platform::paths on the drives and folders of the running Windows system, and checks
 * the error codes it passes on. The fixture gives each test a temporary folder to work in. The
 * current directory belongs to the whole process, so it is saved before a test and put back
 * afterwards.
 */
#include "platform/paths.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

// Drives and the current directory are the system's own.
class WindowsPaths : public ::testing::Test {
protected:
    void SetUp() override { saved = fs::current_path(); }
    // TearDown runs before the fixture's members are destroyed, so the process has left `folder`
    // by then. Windows refuses to remove a directory that is a process's current one.
    void TearDown() override { fs::current_path(saved); }

    TempFolder folder;
    std::string base = folder.path().string();
    fs::path saved;
};

// The first letter from q to y that drives() does not list, or 0 when all of them are in use,
// which the caller must check.
char missing_drive()
{
    for (char letter = 'q'; letter <= 'y'; ++letter) {
        bool present = false;
        for (const auto& drive : platform::paths::drives())
            present = present || drive.letter == letter;
        if (!present)
            return letter;
    }
    return 0;
}

TEST_F(WindowsPaths, DrivesAreTheSystemsLetters)
{
    auto drives = platform::paths::drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().letter, 'c');
    std::string native;
    ASSERT_EQ(platform::paths::to_native("c:\\windows", native), 0);
    EXPECT_EQ(native, "c:\\windows");
}

TEST_F(WindowsPaths, DirectoryOperationsGiveWindowsCodes)
{
    const std::string target = base + "\\zun95";
    EXPECT_EQ(platform::paths::make_directory(target), 0);
    // 183 is ERROR_ALREADY_EXISTS. Below, 2 (ERROR_FILE_NOT_FOUND) means that only the last name
    // is missing, and 3 (ERROR_PATH_NOT_FOUND) that a folder on the way to it is.
    EXPECT_EQ(platform::paths::make_directory(target), 183);
    EXPECT_EQ(platform::paths::make_directory(base + "\\missing\\zun95"), 3);
    EXPECT_EQ(platform::paths::set_current_directory(base + "\\missing"), 2);
    EXPECT_EQ(platform::paths::set_current_directory(base + "\\missing\\deeper"), 3);
    const char drive = missing_drive();
    ASSERT_NE(drive, 0);
    EXPECT_EQ(platform::paths::set_current_directory(std::string(1, drive) + ":\\"), 3);
    // Windows says 3 here, Wine 2: the system's code either way.
    EXPECT_NE(platform::paths::make_directory(std::string(1, drive) + ":\\zun95"), 0);

    ASSERT_EQ(platform::paths::set_current_directory(target), 0);
    EXPECT_EQ(platform::paths::current_directory(), target);
    // A relative name lands in the directory set just above.
    EXPECT_EQ(platform::paths::make_directory("xyz"), 0);
    EXPECT_TRUE(fs::is_directory(fs::path(target) / "xyz"));
}

TEST_F(WindowsPaths, CurrentDirectoryOfADriveRootEndsInABackslash)
{
    ASSERT_EQ(platform::paths::set_current_directory("c:\\"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "c:\\");
}

TEST_F(WindowsPaths, LongPathsAreRefusedNotCut)
{
    std::string path = base + "\\";
    // Fills the path to exactly 259 characters, the longest accepted: a base of 40 and its
    // backslash leave 218 letters. A base of 259 or more would make the unsigned subtraction wrap.
    path += std::string(259 - path.size(), 'a');
    std::string native;
    EXPECT_EQ(platform::paths::to_native(path, native), 0);
    EXPECT_EQ(platform::paths::to_native(path + "b", native), 3);
    EXPECT_EQ(platform::paths::make_directory(path + "b"), 3);
    EXPECT_EQ(platform::paths::set_current_directory(path + "b"), 3);
    // Had make_directory shortened the path to fit, a folder would be here.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
