#include "platform/paths.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

// A Wine-style prefix with drives c: and d:, selected through WINEPREFIX.
class DriveTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder.path() / "prefix/dosdevices");
        fs::create_directories(folder.path() / "drive_c/windows");
        fs::create_directories(folder.path() / "drive_d");
        fs::create_directory_symlink(folder.path() / "drive_c", folder.path() / "prefix/dosdevices/c:");
        fs::create_directory_symlink(folder.path() / "drive_d", folder.path() / "prefix/dosdevices/d:");
        fs::create_directory_symlink(folder.path() / "drive_c", folder.path() / "prefix/dosdevices/readme");
        setenv("WINEPREFIX", (folder.path() / "prefix").c_str(), 1);
        saved = fs::current_path();
        c_root = fs::canonical(folder.path() / "drive_c").string();
    }
    void TearDown() override
    {
        fs::current_path(saved);
        unsetenv("WINEPREFIX");
    }

    TempFolder folder;
    fs::path saved;
    std::string c_root;
};

TEST_F(DriveTable, ListsTheLettersOfTheTable)
{
    auto drives = platform::paths::drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].letter, 'c');
    EXPECT_EQ(drives[0].root, c_root);
    EXPECT_EQ(drives[1].letter, 'd');
}

TEST_F(DriveTable, DosPathsResolveThroughTheirDrive)
{
    struct Case {
        const char* path;
        int code;
        std::string native;
    } cases[] = {
        {"c:\\zun95", 0, c_root + "/zun95"},
        {"C:\\windows\\fonts\\cetimes.ttf", 0, c_root + "/windows/fonts/cetimes.ttf"},
        {"c:\\", 0, c_root + "/"},
        {"c:", 0, c_root + "/"},
        {"c:\\zun95\\\\xyz", 0, c_root + "/zun95//xyz"},
        {"q:\\zun95", 3, ""},
        {"relative\\name", 0, "relative/name"},
        {"/tmp/plain", 0, "/tmp/plain"},
    };
    for (const Case& c : cases) {
        std::string native;
        EXPECT_EQ(platform::paths::to_native(c.path, native), c.code) << c.path;
        if (c.code == 0) {
            EXPECT_EQ(native, c.native) << c.path;
        }
    }
}

TEST_F(DriveTable, CurrentDirectoryInDosForm)
{
    ASSERT_EQ(platform::paths::set_current_directory("c:\\windows"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "c:\\windows");
    ASSERT_EQ(platform::paths::set_current_directory("c:\\"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "c:\\");
    ASSERT_EQ(platform::paths::set_current_directory("d:\\"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "d:\\");
}

TEST_F(DriveTable, DirectoryOperationsGiveWindowsCodes)
{
    EXPECT_EQ(platform::paths::make_directory("c:\\zun95"), 0);
    EXPECT_EQ(platform::paths::make_directory("c:\\zun95"), 183);
    EXPECT_EQ(platform::paths::make_directory("c:\\missing\\zun95"), 3);
    EXPECT_EQ(platform::paths::set_current_directory("c:\\missing"), 2);
    EXPECT_EQ(platform::paths::set_current_directory("c:\\missing\\deeper"), 3);
    EXPECT_EQ(platform::paths::set_current_directory("q:\\"), 3);
    EXPECT_EQ(platform::paths::set_current_directory("c:\\zun95"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "c:\\zun95");
}

TEST_F(DriveTable, LongPathsAreRefused)
{
    std::string path = "c:\\" + std::string(256, 'a');
    std::string native;
    EXPECT_EQ(platform::paths::to_native(path, native), 0);
    EXPECT_EQ(platform::paths::to_native(path + "b", native), 3);
    EXPECT_EQ(platform::paths::make_directory(path + "b"), 3);
}

TEST(NoDriveTable, DriveCIsTheFilesystemRoot)
{
    TempFolder home;
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("WINEPREFIX");
    auto drives = platform::paths::drives();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].letter, 'c');
    std::string native;
    EXPECT_EQ(platform::paths::to_native("c:\\windows\\fonts", native), 0);
    EXPECT_EQ(native, "/windows/fonts");
    EXPECT_EQ(platform::paths::to_dos("/tmp/x"), "c:\\tmp\\x");
    EXPECT_EQ(platform::paths::to_dos("/"), "c:\\");
}

}  // namespace
