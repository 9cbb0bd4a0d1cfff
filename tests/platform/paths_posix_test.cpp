#include "platform/paths.h"
#include "tests/support/drive_table.h"
#include "tests/support/scoped_umask.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

// The test prefix with a drive d: whose folder is itself a symlink, and the
// process inside c:\zun95.
class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(c / "zun95" / "XYZ");
        fs::create_directories(c / "package");
        testing_support::write_file((c / "package" / "ZUN95.EXE").string(), "program");
        // Two spellings of one name: the first in byte order is taken.
        fs::create_directory(c / "pAir");
        fs::create_directory(c / "Pair");

        fs::create_directories(elsewhere.path() / "Data");
        fs::create_directory_symlink(elsewhere.path(), table.prefix() / "drive_d");
        fs::create_directory_symlink("../drive_d", table.prefix() / "dosdevices" / "d:");

        fs::current_path(c / "zun95");
    }

    testing_support::DriveTable table;
    TempFolder elsewhere;
    fs::path c = fs::canonical(table.drive('c'));
    std::string c_root = c.string();
};

TEST_F(Paths, ListsTheLettersOfTheTable)
{
    std::vector<platform::paths::Drive> drives = platform::paths::drives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'c');
    EXPECT_EQ(drives[0].root, c_root);
    EXPECT_EQ(drives[1].letter, 'd');
    EXPECT_EQ(drives[1].root, fs::canonical(elsewhere.path()).string());
    EXPECT_EQ(drives[2].letter, 'z');
    EXPECT_EQ(drives[2].root, "");
}

TEST_F(Paths, NamesAreMatchedWithoutRegardToCase)
{
    const std::string d = fs::canonical(elsewhere.path()).string();
    const std::string prefix = table.prefix().string();
    std::string prefix_in_dos = prefix;
    std::replace(prefix_in_dos.begin(), prefix_in_dos.end(), '/', '\\');
    const std::string longest = "c:\\" + std::string(256, 'a');  // 259 characters

    struct Case {
        std::string path;
        int code;
        std::string native;
    } cases[] = {
        // exact names cost one look each
        {"c:\\windows\\Fonts", 0, c_root + "/windows/Fonts"},
        {"c:\\pAir", 0, c_root + "/pAir"},
        // another case finds the entry on disk
        {"C:\\WINDOWS\\FONTS\\cetimes.ttf", 0, c_root + "/windows/Fonts/cetimes.ttf"},
        {"c:\\Package\\zun95.exe", 0, c_root + "/package/ZUN95.EXE"},
        // two entries differing only in case: the first in byte order
        {"c:\\PAIR", 0, c_root + "/Pair"},
        {"c:\\pair", 0, c_root + "/Pair"},
        // a missing name, and all after it, as typed
        {"c:\\Missing\\XYZ\\New.txt", 0, c_root + "/Missing/XYZ/New.txt"},
        {"c:\\ZUN95\\New\\", 0, c_root + "/zun95/New/"},
        // drive roots reached through symlinks, relative or to "/"
        {"D:\\DATA", 0, d + "/Data"},
        {"z:" + prefix_in_dos + "\\DRIVE_C\\Windows", 0, c_root + "/windows"},
        // "." and ".." by their text, never above the root
        {"c:\\zun95\\..\\..\\..\\WINDOWS", 0, c_root + "/windows"},
        {"c:\\.\\zun95\\\\xyz", 0, c_root + "/zun95/XYZ"},
        {"c:\\", 0, c_root + "/"},
        // the current directory of the drive, or its root elsewhere
        {"c:xyz\\data", 0, c_root + "/zun95/XYZ/data"},
        {"C:", 0, c_root + "/zun95"},
        {"d:data", 0, d + "/Data"},
        {"\\WINDOWS", 0, c_root + "/windows"},
        // relative to the process's folder, looked up the same way
        {"xyz\\Sample.geom", 0, "XYZ/Sample.geom"},
        {"..\\PACKAGE\\Zun95.exe", 0, "../package/ZUN95.EXE"},
        // a native path is used as it is, a backslash being part of a name
        {prefix + "/DRIVE_C", 0, prefix + "/DRIVE_C"},
        {c_root + "/zun95\\xyz", 0, c_root + "/zun95\\xyz"},
        {c_root + "\\..\\windows", 0, c_root + "\\..\\windows"},
        {"q:\\zun95", 3, ""},
        {longest, 0, c_root + "/" + std::string(256, 'a')},
        {longest + "b", 3, ""},
    };
    for (const Case& row : cases) {
        std::string native;
        EXPECT_EQ(platform::paths::to_native(row.path, native), row.code) << row.path;
        if (row.code == 0) {
            EXPECT_EQ(native, row.native) << row.path;
        }
    }
}

TEST_F(Paths, CurrentDirectoryInDosForm)
{
    EXPECT_EQ(platform::paths::current_directory(), "c:\\zun95");
    EXPECT_EQ(platform::paths::drive_current_directory('C'), "c:\\zun95");
    EXPECT_EQ(platform::paths::drive_current_directory('d'), "d:\\");
    // the longest root wins: the folder is on c:, not on z:
    EXPECT_EQ(platform::paths::drive_current_directory('z'), "z:\\");

    ASSERT_EQ(platform::paths::set_current_directory("C:\\WINDOWS"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "c:\\windows");
    ASSERT_EQ(platform::paths::set_current_directory("c:\\"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "c:\\");
    ASSERT_EQ(platform::paths::set_current_directory("d:\\"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "d:\\");
    ASSERT_EQ(platform::paths::set_current_directory("/"), 0);
    EXPECT_EQ(platform::paths::current_directory(), "z:\\");
}

TEST_F(Paths, DirectoryOperationsGiveWindowsCodes)
{
    // another spelling of a folder that exists is that folder, not a second one
    EXPECT_EQ(platform::paths::make_directory("C:\\ZUN95"), 183);
    EXPECT_EQ(platform::paths::make_directory("c:\\NEW"), 0);
    EXPECT_EQ(platform::paths::make_directory("c:\\new"), 183);
    EXPECT_TRUE(fs::is_directory(c / "NEW"));
    EXPECT_FALSE(fs::exists(c / "new"));

    EXPECT_EQ(platform::paths::make_directory("c:\\missing\\zun95"), 3);
    EXPECT_EQ(platform::paths::set_current_directory("c:\\missing"), 2);
    EXPECT_EQ(platform::paths::set_current_directory("c:\\missing\\deeper"), 3);
    EXPECT_EQ(platform::paths::set_current_directory("q:\\"), 3);
    EXPECT_EQ(platform::paths::set_current_directory(""), 3);
    EXPECT_EQ(platform::paths::make_directory("c:\\" + std::string(257, 'a')), 3);
}

// Windows has no folder that refuses new files: a umask without write bits
// must not make one.
TEST_F(Paths, NewDirectoriesAreWritableByTheirOwner)
{
    testing_support::ScopedUmask umask(0222);
    ASSERT_EQ(platform::paths::make_directory("c:\\zun95\\peptide"), 0);
    const fs::perms made = fs::status(c / "zun95" / "peptide").permissions();
    EXPECT_EQ(made, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                        | fs::perms::others_read | fs::perms::others_exec);
}

TEST(NoDriveTable, DriveCIsTheFilesystemRoot)
{
    TempFolder home;
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    const std::string old_prefix = std::getenv("WINEPREFIX") ? std::getenv("WINEPREFIX") : "";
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
    if (old_home)
        setenv("HOME", saved_home.c_str(), 1);
    if (!old_prefix.empty())
        setenv("WINEPREFIX", old_prefix.c_str(), 1);
}

}  // namespace
