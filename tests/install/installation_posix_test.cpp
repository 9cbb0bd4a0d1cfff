/*
 * Runs install::install_package on a POSIX system against a drive table of Wine's layout and
 * checks its messages, the bytes of CONFIG.ZUN and where the files end up. The Installation
 * fixture fills c:\package with generated files and passes a RecordingWindow, whose events are
 * compared with lists built by closing and then_closing. The tests tell three outcomes apart: a
 * copy that fails is reported and the run goes on, a platform::IoError ends the run, and a refusal
 * throws before anything is made. The event log and the system call table belong to the whole
 * process, so Sandbox resets them around each test.
 */
#include "install/installation.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/install/install_support.h"
#include "tests/support/drive_table.h"
#include "tests/support/locale_environment.h"
#include "tests/support/scoped_umask.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wineboot_prefix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

namespace install_test {
namespace {

// The test prefix (a drive table of Wine's layout), plus the real system
// calls restored and the event log emptied for each test.
class Sandbox {
public:
    // The log is a static that outlives the tests, so events left by an earlier one would
    // otherwise break this one's comparison.
    Sandbox() { event_log().clear(); }
    ~Sandbox() { platform::system_calls() = platform::real_system_calls(); }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const fs::path& root() const { return table_.prefix(); }
    fs::path drive(char letter) const { return table_.drive(letter); }
    fs::path fonts() const { return table_.fonts(); }
    fs::path add_drive(char letter) { return table_.add_drive(letter); }

private:
    testing_support::DriveTable table_;
};

using ::testing::ElementsAreArray;
using Events = std::vector<std::string>;

// Failing rows show their names rather than their bytes.
template <class Case>
    requires requires(const Case& row) { row.name; }
// The constraint limits this overload to types with a name member; other types keep GoogleTest's
// own printing.
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

struct PackageFile {
    const char* name;
    const char* installed;  // below the target, or below drive C: for "@"
};

// The order matters. Reports are expected in this order, fill_package derives each file's seed
// from its position, and CopyErrorEndsTheRunWithoutClosingMessages relies on zun95.exe being
// copied first.
const PackageFile package[] = {
    {"zun95.exe", "zun95.exe"},
    {"peptide.zip", "peptide/peptide.zip"},
    {"fragment.zip", "fragment/fragment.zip"},
    {"xyz.zip", "xyz/xyz.zip"},
    {"xyplane.xyz", "xyplane.xyz"},
    {"cetimes.ttf", "@windows/Fonts/cetimes.ttf"},
    {"cetimebd.ttf", "@windows/Fonts/cetimebd.ttf"},
    {"cetimebi.ttf", "@windows/Fonts/cetimebi.ttf"},
    {"cetimesi.ttf", "@windows/Fonts/cetimesi.ttf"},
};

const char unzip[] = "information: Unzip manually fragment.zip peptide.zip and xyz.zip in the subdirectories of ";

// The last events of a run that reached its end. The unzip hint comes first whether or not files
// are missing: with 3 not copied, the list is the hint, "3 files were not copied." and "close
// window".
Events closing(const std::string& target, std::size_t not_copied = 0)
{
    return {unzip + target,
            not_copied == 0 ? "information: Installation finished"
                            : "information: " + std::to_string(not_copied) + " files were not copied.",
            "close window"};
}

// `reports` are one message for each file that was not copied.
Events then_closing(Events reports, const std::string& target)
{
    // Built before the insert, while reports still holds only the failed copies; five reports give
    // "5 files were not copied."
    Events end = closing(target, reports.size());
    reports.insert(reports.end(), end.begin(), end.end());
    return reports;
}

// Every path below the sandbox, to show that a run wrote nothing at all.
std::set<std::string> tree(const fs::path& root)
{
    // Only paths are collected, so two equal trees can still differ in file contents. The iterator
    // lists links to folders without following them, so a link does not lead the walk out of root.
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(entry.path().string());
    return paths;
}

// A folder that refuses every write, as a CD or a read-only mount does: a
// read-only bind mount of itself where the test may mount (root, as CI runs
// it), else the folder and its files without write bits, which refuse
// writers to every user but root.
class ReadOnlyFolder {
public:
    // Tries the mount first, because it refuses root as well; the write bits are touched only when
    // no mount is in place.
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder)
    {
        mounted_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        // Linux ignores the read-only flag while it makes a bind mount, so a second call has to
        // remount it read-only. If that fails, the writable mount is taken away again and the
        // write bits are used instead.
        if (mounted_ && ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::umount2(folder.c_str(), MNT_DETACH);
            mounted_ = false;
        }
        if (!mounted_)
            set_write_bits(false);
    }
    ~ReadOnlyFolder()
    {
        // MNT_DETACH takes the mount out of the tree even while something below it is still in
        // use, so the folder can be cleaned up afterwards.
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        else
            set_write_bits(true);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const char* how() const { return mounted_ ? "read-only bind mount" : "no write bits"; }
    // Root writes into a folder without write bits.
    bool refuses_new_files() const { return mounted_ || ::geteuid() != 0; }

private:
    // Changes the owner's write bit and leaves the others alone. Turning it on gives the bit to
    // every entry, including one that did not have it before.
    void set_write_bits(bool on)
    {
        const auto options = on ? fs::perm_options::add : fs::perm_options::remove;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            fs::permissions(entry.path(), fs::perms::owner_write, options);
        // The iterator does not yield the folder itself. Without this line new files could still
        // be made in it.
        fs::permissions(folder_, fs::perms::owner_write, options);
    }

    fs::path folder_;
    bool mounted_ = false;
};

class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        fill_package(c / "package");
    }

    // Writes the package into folder, leaving out the file named by skip.
    void fill_package(const fs::path& folder, const std::string& skip = {})
    {
        fs::create_directories(folder);
        unsigned seed = 10;
        for (const PackageFile& file : package) {
            if (file.name != skip)
                write_bytes(folder / file.name, contents(file.name, seed));
            // Counts skipped files too, so the others keep their bytes: without xyplane.xyz (seed
            // 14), cetimes.ttf still gets seed 15.
            ++seed;
        }
    }

    // The name at the start and a length that depends on the seed make each file distinct, so a
    // copy from the wrong source shows. zun95.exe with seed 10 has 9 + 2 + 1370 = 1381 bytes.
    static std::string contents(const std::string& name, unsigned seed)
    {
        return name + "\r\n" + pattern(1000 + seed * 37, seed);
    }

    void install(const std::string& target, const std::string& source = "c:\\package")
    {
        install::install_package(target, source, window);
    }

    fs::path installed(const PackageFile& file, const fs::path& target) const
    {
        return installed_on(c, file, target);
    }

    // Turns an entry of the package table into a host path. "@windows/Fonts/cetimes.ttf" becomes
    // windows/Fonts/cetimes.ttf below drive_c whatever the target is; the other entries go below
    // target. The drive is a parameter because the wineboot test installs into a prefix other than
    // the sandbox's.
    static fs::path installed_on(const fs::path& drive_c, const PackageFile& file, const fs::path& target)
    {
        std::string where = file.installed;
        return where[0] == '@' ? drive_c / where.substr(1) : target / where;
    }

    // Media with upper-case names, installed into c:\zun95 of the prefix in
    // WINEPREFIX, whose drive c: is `drive_c`.
    void install_from_upper_case_media(const fs::path& drive_c, const fs::path& media)
    {
        fs::create_directories(media);
        // Keyed by the lower-case name, since that is how the files are looked up after the
        // install, while the contents begin with the upper-case one.
        std::map<std::string, std::string> bytes;
        unsigned seed = 30;
        for (const PackageFile& file : package) {
            std::string name = file.name;
            std::transform(name.begin(), name.end(), name.begin(), [](char x) { return std::toupper(x); });
            bytes[file.name] = contents(name, seed++);
            write_bytes(media / name, bytes[file.name]);
        }

        // The media folder is made with host calls, so its path has to be turned into DOS form
        // before it can serve as the source. This needs a drive in the prefix that reaches it.
        install("c:\\zun95", platform::paths::to_dos(fs::canonical(media).string()));

        EXPECT_THAT(event_log(), ElementsAreArray(closing("c:\\zun95")));
        for (const PackageFile& file : package)
            EXPECT_EQ(read_bytes(installed_on(drive_c, file, drive_c / "zun95")), bytes[file.name]) << file.name;
        // The host tells "fonts" from "Fonts", so an install that took the name literally would
        // have left a second folder here.
        EXPECT_FALSE(fs::exists(drive_c / "windows" / "fonts")) << "a second fonts folder";
    }

    // Messages and the close request only, without traced system calls.
    static Events window_events()
    {
        // Needed where a SystemCallTrace has put reads, writes and closes into the same log.
        Events events;
        std::copy_if(event_log().begin(), event_log().end(), std::back_inserter(events),
                     [](const std::string& e) { return e.starts_with("information") || e == "close window"; });
        return events;
    }

    Sandbox sandbox;
    RecordingWindow window;
    // Must stay below sandbox: members are initialised in the order of their declaration, and this
    // one asks the sandbox for its path.
    fs::path c = sandbox.drive('c');
};

// --- the configuration file, byte for byte --------------------------------

struct ConfigurationCase {
    // Becomes part of the test's name, so it has to be unique within the suite and made of
    // letters, digits and underscores. The same holds for the other case types below.
    const char* name;
    const char* target;
    const char* bytes;
};

// What an install into c:\zun95 must write: 187 bytes, every line ended by CR LF, the last one
// too.
const char default_configuration[] =
    "Configuration file for the program\r\n"
    "----------------------------------\r\n"
    "ZUN DIR\r\n"
    "c:\\zun95\r\n"
    "FRAGMENT DIR\r\n"
    "c:\\zun95\\FRAGMENT\r\n"
    "PEPTIDE DIR\r\n"
    "c:\\zun95\\PEPTIDE\r\n"
    "DEFAULT DIR\r\n"
    "c:\\zun95\\xyz\r\n"
    "END\r\n";

class ConfigurationFile : public Installation, public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(ConfigurationFile, HoldsElevenLinesNamingTheTarget)
{
    const std::string target = GetParam().target;
    install(target);

    // Both targets name the same folder, with or without the trailing backslash, so the file is
    // found here for each row.
    const std::string written = read_bytes(c / "zun95" / "CONFIG.ZUN");
    EXPECT_EQ(written, GetParam().bytes);
    // The target occurs four times among 155 fixed bytes, line ends included. For the 8 characters
    // of c:\zun95 that is 155 + 32 = 187.
    EXPECT_EQ(written.size(), 155 + 4 * target.size());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ConfigurationFile,
    ::testing::Values(
        ConfigurationCase{"Default", "c:\\zun95", default_configuration},
        // used as typed: the separator is doubled, not merged
        ConfigurationCase{"TrailingBackslash", "c:\\zun95\\",
                          "Configuration file for the program\r\n"
                          "----------------------------------\r\n"
                          "ZUN DIR\r\n"
                          "c:\\zun95\\\r\n"
                          "FRAGMENT DIR\r\n"
                          "c:\\zun95\\\\FRAGMENT\r\n"
                          "PEPTIDE DIR\r\n"
                          "c:\\zun95\\\\PEPTIDE\r\n"
                          "DEFAULT DIR\r\n"
                          "c:\\zun95\\\\xyz\r\n"
                          "END\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Installation, ConfigurationSurvivesAShortWrite)
{
    {
        // Only the first write is cut to half, so the file comes out whole only if the remainder
        // is written by a further call.
        SystemCallTrace trace({.short_write = 1});
        install("c:\\zun95");
    }
    EXPECT_EQ(read_bytes(c / "zun95" / "CONFIG.ZUN"), default_configuration);
}

TEST_F(Installation, ConfigurationOnADiskThatTakesNothingIsAnError)
{
    int code = 0;
    {
        // The traced write accepts nothing and reports no error, so the code expected below has to
        // come from the caller of that write. A caller that simply tried again would get through,
        // as only the first write is affected.
        SystemCallTrace trace({.zero_write = 1});
        try {
            install("c:\\zun95");
        } catch (const platform::IoError& error) {
            code = error.code();
        }
    }
    EXPECT_EQ(code, 112);
}

// --- whole runs -------------------------------------------------------------

TEST_F(Installation, FreshInstallMakesTheTargetAndCopiesEverything)
{
    install("c:\\zun95");

    EXPECT_THAT(event_log(), ElementsAreArray(closing("c:\\zun95")));
    // The run enters the target and stays there, which is why later tests compare the current
    // directory as well.
    EXPECT_EQ(platform::paths::current_directory(), "c:\\zun95");
    for (const char* sub : {"peptide", "xyz", "fragment"})
        EXPECT_TRUE(fs::is_directory(c / "zun95" / sub)) << sub;
    for (const PackageFile& file : package)
        EXPECT_EQ(read_bytes(installed(file, c / "zun95")), read_bytes(c / "package" / file.name))
            << file.name;
}

TEST_F(Installation, SecondInstallReplacesTheFirst)
{
    install("c:\\zun95");
    write_bytes(c / "package" / "zun95.exe", "a newer program");
    // Longer than the new file, so the size check at the end shows that the old contents are cut
    // off and not merely overwritten from the start.
    write_bytes(c / "zun95" / "CONFIG.ZUN", pattern(5000, 1));
    event_log().clear();

    install("c:\\zun95");

    // the subdirectories exist by now, and that goes unmentioned
    EXPECT_THAT(event_log(), ElementsAreArray(closing("c:\\zun95")));
    EXPECT_EQ(read_bytes(c / "zun95" / "zun95.exe"), "a newer program");
    EXPECT_EQ(fs::file_size(c / "zun95" / "CONFIG.ZUN"), 187u);
}

// A umask without write bits must not turn what we make into read-only
// files: the second run replaces every one of them.
TEST_F(Installation, RunsTwiceUnderAUmaskWithoutWriteBits)
{
    testing_support::ScopedUmask umask(0222);
    for (int run = 1; run <= 2; ++run) {
        // Without this the second run's events would follow the first's and the comparison would
        // fail.
        event_log().clear();
        install("c:\\zun95");
        EXPECT_THAT(event_log(), ElementsAreArray(closing("c:\\zun95"))) << "run " << run;
        EXPECT_EQ(read_bytes(c / "zun95" / "CONFIG.ZUN"), default_configuration) << "run " << run;
        for (const PackageFile& file : package)
            EXPECT_EQ(read_bytes(installed(file, c / "zun95")), read_bytes(c / "package" / file.name))
                << file.name << ", run " << run;
    }
}

// Wine compares names without regard to case, and so do we: the fonts go
// into the prefix's "Fonts", the package is found by its upper-case names,
// and "C:\ZUN95" is the folder made as "c:\zun95".
TEST_F(Installation, UpperCaseMediaIntoTheWineLayout)
{
    install_from_upper_case_media(c, sandbox.root() / "media" / "ZUN95");

    event_log().clear();
    install("C:\\ZUN95");
    EXPECT_THAT(event_log(), ElementsAreArray(closing("C:\\ZUN95")));
    // The host's file system respects case, so a target taken literally would appear as a second
    // folder beside zun95.
    EXPECT_FALSE(fs::exists(c / "ZUN95"));
}

TEST_F(Installation, IntoAPrefixMadeByWineboot)
{
    // Asked first, so that no prefix is set up on a machine without Wine.
    if (!testing_support::WinebootPrefix::wine_installed())
        GTEST_SKIP() << "wine is not installed";
    testing_support::TempFolder folder;
    testing_support::WinebootPrefix prefix(folder.path());
    ASSERT_TRUE(prefix.made()) << prefix.log();
    // The helper's last check looks for a separate "fonts" beside this folder, so the capitalised
    // one has to exist to begin with.
    ASSERT_TRUE(fs::is_directory(prefix.path() / "drive_c" / "windows" / "Fonts"));
    ::setenv("WINEPREFIX", prefix.path().c_str(), 1);  // the sandbox puts it back

    install_from_upper_case_media(prefix.path() / "drive_c", folder.path() / "media" / "ZUN95");
}

TEST_F(Installation, RelativeTargetIsResolvedAgainstItselfAfterEnteringIt)
{
    // Makes c the starting point, so that the relative target is first made and entered as
    // c:\zun95.
    fs::current_path(c);

    install("zun95");

    // The configuration lands in the target; the subdirectories and the
    // files below the target are sought in zun95/zun95.
    EXPECT_THAT(event_log(), ElementsAreArray(then_closing({"information: Cannot create - zun95\\zun95.exe",
                                                            "information: Cannot create - zun95\\peptide\\peptide.zip",
                                                            "information: Cannot create - zun95\\fragment\\fragment.zip",
                                                            "information: Cannot create - zun95\\xyz\\xyz.zip",
                                                            "information: Cannot create - zun95\\xyplane.xyz"},
                                                           "zun95")));
    EXPECT_EQ(fs::current_path(), c / "zun95");
    // The target is written as given, with 5 characters: 155 + 4 * 5 = 175.
    EXPECT_EQ(fs::file_size(c / "zun95" / "CONFIG.ZUN"), 175u);
    EXPECT_FALSE(fs::exists(c / "zun95" / "zun95"));
    EXPECT_FALSE(fs::exists(c / "zun95" / "peptide"));
    // The fonts are addressed by a full path, so they arrive although the five files below the
    // target do not.
    EXPECT_TRUE(fs::exists(sandbox.fonts() / "cetimes.ttf"));
}

TEST_F(Installation, SourceAtADriveRootGetsSingleSeparators)
{
    // One file is left out on purpose, because its report shows the path as it was joined:
    // "d:\xyplane.xyz" with a single backslash, although the source already ends in one.
    fill_package(sandbox.add_drive('d'), "xyplane.xyz");

    install("c:\\zun95", "d:\\");

    EXPECT_THAT(event_log(), ElementsAreArray(then_closing({"information: File not found - d:\\xyplane.xyz"},
                                                           "c:\\zun95")));
    EXPECT_EQ(read_bytes(c / "zun95" / "zun95.exe"), read_bytes(sandbox.drive('d') / "zun95.exe"));
}

TEST_F(Installation, SourceEqualToTargetLeavesItsOwnFilesAlone)
{
    // The target doubles as the source, spelled with a trailing backslash so that the two texts
    // differ. Only zun95.exe and xyplane.xyz would land on themselves and are reported; the
    // archives go into subfolders and the fonts to the fonts folder.
    fill_package(c / "zun95");
    // Read before the run, because opening the file for writing as its own copy would empty it.
    const std::string program = read_bytes(c / "zun95" / "zun95.exe");

    install("c:\\zun95", "c:\\zun95\\");

    EXPECT_THAT(event_log(), ElementsAreArray(then_closing({"information: Cannot create - c:\\zun95\\zun95.exe",
                                                            "information: Cannot create - c:\\zun95\\xyplane.xyz"},
                                                           "c:\\zun95")));
    EXPECT_EQ(read_bytes(c / "zun95" / "zun95.exe"), program);
    EXPECT_EQ(read_bytes(c / "zun95" / "xyz" / "xyz.zip"), read_bytes(c / "zun95" / "xyz.zip"));
}

// --- copies reported and skipped: the run goes on ---------------------------

TEST_F(Installation, MissingSourcesAreReportedInListOrder)
{
    // The folder is made again, so it is the files that are missing and not the source folder. All
    // nine are reported, fonts included, and the run still closes normally.
    fs::remove_all(c / "package");
    fs::create_directory(c / "package");

    install("c:\\zun95");

    Events expected;
    for (const PackageFile& file : package)
        expected.push_back(std::string("information: File not found - c:\\package\\") + file.name);
    EXPECT_THAT(event_log(), ElementsAreArray(then_closing(expected, "c:\\zun95")));
}

TEST_F(Installation, OneMissingSourceDoesNotStopTheOthers)
{
    fs::remove(c / "package" / "peptide.zip");

    install("c:\\zun95");

    EXPECT_THAT(event_log(), ElementsAreArray(then_closing({"information: File not found - c:\\package\\peptide.zip"},
                                                           "c:\\zun95")));
    EXPECT_TRUE(fs::exists(c / "zun95" / "fragment" / "fragment.zip"));
    // This font is last in the list, so finding it shows that the run went through to the end.
    EXPECT_TRUE(fs::exists(sandbox.fonts() / "cetimesi.ttf"));
}

struct FontCase {
    const char* name;
    // Prepares the fonts folder. A row that needs a file held open opens it in holder, which
    // belongs to the test.
    void (*arrange)(const fs::path& fonts, platform::File& holder);
    // The fonts expected to be reported, in the order of the package table.
    std::vector<std::string> refused;
};

class UnwritableFonts : public Installation, public ::testing::WithParamInterface<FontCase> {};

TEST_P(UnwritableFonts, AreReportedByTheirFullPath)
{
    const fs::path fonts = sandbox.fonts();
    // Declared here and not inside arrange, so that a file opened by the row stays open during the
    // install.
    platform::File holder;
    GetParam().arrange(fonts, holder);
    // Holds the refused fonts that exist after the arrangement, to show that a refusal leaves
    // their bytes alone. With the fonts folder gone it stays empty.
    std::map<std::string, std::string> kept;
    for (const std::string& name : GetParam().refused)
        if (fs::exists(fonts / name))
            kept[name] = read_bytes(fonts / name);

    install("c:\\zun95");

    Events expected;
    // The reports spell the folder "fonts", although on disk it is "Fonts".
    for (const std::string& name : GetParam().refused)
        expected.push_back("information: Cannot create - c:\\windows\\fonts\\" + name);
    EXPECT_THAT(event_log(), ElementsAreArray(then_closing(expected, "c:\\zun95")));
    for (const auto& [name, bytes] : kept)
        EXPECT_EQ(read_bytes(fonts / name), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, UnwritableFonts,
    ::testing::Values(
        FontCase{"FontsFolderMissing",
                 [](const fs::path& fonts, platform::File&) { fs::remove(fonts); },
                 {"cetimes.ttf", "cetimebd.ttf", "cetimebi.ttf", "cetimesi.ttf"}},
        FontCase{"ReadOnlyFont",
                 [](const fs::path& fonts, platform::File&) {
                     // Written before the permissions are taken away. Root passes the host's own
                     // permission check, yet the row expects the refusal for root as well.
                     write_bytes(fonts / "cetimebd.ttf", "the user's font");
                     fs::permissions(fonts / "cetimebd.ttf", fs::perms::owner_read);
                 },
                 {"cetimebd.ttf"}},
        FontCase{"FontHeldOpen",
                 [](const fs::path& fonts, platform::File& holder) {
                     write_bytes(fonts / "cetimesi.ttf", "a font in use");
                     // POSIX itself lets another open write to a file that is held open for
                     // reading, so the refusal expected here has to come from the program's own
                     // handling of files.
                     platform::open_existing((fonts / "cetimesi.ttf").string(), platform::Access::read, holder);
                 },
                 {"cetimesi.ttf"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths over 259 characters are refused, never cut: a cut path could name
// another file.
TEST_F(Installation, PathsOverMaxPathAreRefusedWhole)
{
    // "c:\" + 200 + "\" + 51 = 255 characters, entered fine
    const std::string first(200, 'a');
    const std::string second(51, 'b');
    const std::string target = "c:\\" + first + "\\" + second;
    const fs::path folder = c / first / second;
    // Made in advance, because the installer creates only the last level of a target.
    fs::create_directories(folder);
    // A decoy. The target has 255 characters, so "\zun95.exe" brings the path to 265, and cutting
    // that to 259 would leave "\zun", which is this file.
    write_bytes(folder / "zun", "what \"...\\zun95.exe\" cut to 259 would name");

    install(target);

    EXPECT_THAT(window_events(), ElementsAreArray(then_closing({"information: Cannot create - " + target + "\\zun95.exe",
                                                                "information: Cannot create - " + target + "\\peptide\\peptide.zip",
                                                                "information: Cannot create - " + target + "\\fragment\\fragment.zip",
                                                                "information: Cannot create - " + target + "\\xyz\\xyz.zip",
                                                                "information: Cannot create - " + target + "\\xyplane.xyz"},
                                                               target)));
    EXPECT_EQ(read_bytes(folder / "zun"), "what \"...\\zun95.exe\" cut to 259 would name");
    // 255 + 4 for "\xyz" is exactly 259, while "\peptide" comes to 263. The folder that is not
    // made gets no message of its own; only its file is reported.
    EXPECT_TRUE(fs::is_directory(folder / "xyz")) << "259 characters are still allowed";
    EXPECT_FALSE(fs::exists(folder / "peptide"));
}

// A package on a CD, an ISO or a folder unpacked by root is only read.
TEST_F(Installation, FromReadOnlyMedia)
{
    // Taken before the folder becomes read-only, so the comparison at the end does not depend on
    // the state of the media.
    const std::map<std::string, std::string> before = [this] {
        std::map<std::string, std::string> bytes;
        for (const PackageFile& file : package)
            bytes[file.name] = read_bytes(c / "package" / file.name);
        return bytes;
    }();
    // Undone when the test body ends, before the fixture and its prefix are torn down.
    ReadOnlyFolder media(c / "package");
    SCOPED_TRACE(media.how());

    install("c:\\zun95");

    EXPECT_THAT(event_log(), ElementsAreArray(closing("c:\\zun95")));
    for (const PackageFile& file : package)
        EXPECT_EQ(read_bytes(installed(file, c / "zun95")), before.at(file.name)) << file.name;
}

// Each file left behind is reported, and the run does not end as finished.
TEST_F(Installation, FilesNotCopiedAreCountedAtTheEnd)
{
    fs::remove(c / "package" / "peptide.zip");
    fs::remove(c / "package" / "xyz.zip");
    // A folder in place of the file: the name exists, so the report is "Cannot read" and not "File
    // not found".
    fs::create_directory(c / "package" / "xyz.zip");
    // Stays open for writing during the install, which makes cetimes.ttf the third file that
    // cannot be copied.
    platform::File writer;
    ASSERT_EQ(platform::open_existing((c / "package" / "cetimes.ttf").string(), platform::Access::write, writer), 0);

    install("c:\\zun95");

    EXPECT_THAT(event_log(), ElementsAreArray(then_closing({"information: File not found - c:\\package\\peptide.zip",
                                                            "information: Cannot read - c:\\package\\xyz.zip",
                                                            "information: Cannot read - c:\\package\\cetimes.ttf"},
                                                           "c:\\zun95")));
    // Entries 0 to 2 are the reports and 3 is the unzip hint. The text is written out here because
    // then_closing works out the number itself.
    EXPECT_EQ(event_log()[4], "information: 3 files were not copied.");
    EXPECT_TRUE(fs::exists(c / "zun95" / "fragment" / "fragment.zip"));
}

// CONFIG.ZUN is read by a Windows program, in the ANSI code page Wine gives
// the user's locale; the folders keep their names, as Wine stores them.
TEST_F(Installation, ConfigurationIsWrittenInTheAnsiCodePage)
{
    // Has to be in place before the install, since the locale decides the code page of the file.
    testing_support::LocaleEnvironment locale({{"LC_ALL", "C.UTF-8"}});
    const std::string target = "c:\\Z\u00fcn \u20ac";

    install(target);

    EXPECT_THAT(event_log(), ElementsAreArray(closing(target)));
    const fs::path folder = c / "Z\u00fcn \u20ac";
    EXPECT_TRUE(fs::is_directory(folder / "xyz"));
    EXPECT_EQ(read_bytes(folder / "zun95.exe"), read_bytes(c / "package" / "zun95.exe"));
    // In code page 1252 these two characters take one byte each, 0xFC and 0x80, where UTF-8 needs
    // two and three. The first escape ends before the "n", which is not a hexadecimal digit.
    const std::string in_1252 = "c:\\Z\xfcn \x80";
    EXPECT_EQ(read_bytes(folder / "CONFIG.ZUN"),
              "Configuration file for the program\r\n"
              "----------------------------------\r\n"
              "ZUN DIR\r\n" + in_1252 + "\r\n"
              "FRAGMENT DIR\r\n" + in_1252 + "\\FRAGMENT\r\n"
              "PEPTIDE DIR\r\n" + in_1252 + "\\PEPTIDE\r\n"
              "DEFAULT DIR\r\n" + in_1252 + "\\xyz\r\n"
              "END\r\n");
}

// --- runs refused before anything is made ------------------------------------

struct RefusalCase {
    const char* name;
    // A leading "@" is replaced by the path of the outside folder, which is known only at run
    // time.
    std::string target;
    const char* source;  // "" for a folder that no drive letter reaches
    const char* message;
};

class Refused : public Installation, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, BeforeAnythingIsMade)
{
    testing_support::LocaleEnvironment locale({{"LC_ALL", "C"}});
    // Without z: nothing outside the prefix's drive c: has a drive letter.
    fs::remove(sandbox.root() / "dosdevices" / "z:");
    testing_support::TempFolder outside;
    // The expected message is compared character by character, so the path is taken with its links
    // resolved.
    const std::string folder = fs::canonical(outside.path()).string();
    // A complete package lies outside too, so missing files cannot be what refuses that source.
    fill_package(outside.path());
    std::string source = GetParam().source;
    if (source.empty())
        source = folder;
    std::string target = GetParam().target;
    if (target.starts_with("@"))
        target = folder + target.substr(1);
    // Both snapshots have to follow the removal of z: and the filling of the outside folder, or
    // the test's own changes would count as the installer's.
    const auto before = tree(sandbox.root());
    const auto outside_before = tree(outside.path());
    const fs::path here = fs::current_path();

    std::string shown;
    try {
        install(target, source);
    } catch (const platform::Error& error) {
        shown = error.what();
    }

    std::string expected = GetParam().message;
    // Replaces every "@" in turn. The folder's path must not contain one itself, or the search
    // would find it again without end.
    for (std::size_t at; (at = expected.find('@')) != std::string::npos;)
        expected.replace(at, 1, folder);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(event_log().empty());
    // The target was not even entered, unlike in the ConfigurationFaults tests, where the run ends
    // inside it.
    EXPECT_EQ(fs::current_path(), here);
    EXPECT_EQ(tree(sandbox.root()), before);
    EXPECT_EQ(tree(outside.path()), outside_before);
}

// The last row mixes two characters: code page 1252 has the u with diaeresis but no Greek capital
// omega, so that one letter is enough to refuse the whole target.
INSTANTIATE_TEST_SUITE_P(
    Installation, Refused,
    ::testing::Values(
        // "@" stands for the folder outside every drive
        RefusalCase{"SourceOnNoDrive", "c:\\zun95", "", "Cannot install from @: no drive letter reaches it"},
        RefusalCase{"TargetOnNoDrive", "@/zun95", "c:\\package", "Cannot install into @/zun95: no drive letter reaches it"},
        RefusalCase{"TargetOutsideTheCodePage", "c:\\Z\u00fcn \u03a9", "c:\\package",
                    "Cannot write c:\\Z\u00fcn \u03a9 in code page 1252"}),
    [](const auto& info) { return std::string(info.param.name); });

// A native target that a drive reaches is installed by its DOS form: the
// paths formed from it need backslashes that separate, and the package
// program reads that form.
TEST_F(Installation, NativeTargetIsTakenInItsDosForm)
{
    // Only c is resolved, because the target does not exist yet and fs::canonical fails for a
    // missing path.
    install((fs::canonical(c) / "zun95").string());

    EXPECT_THAT(event_log(), ElementsAreArray(closing("c:\\zun95")));
    EXPECT_EQ(read_bytes(c / "zun95" / "CONFIG.ZUN"), default_configuration);
    EXPECT_TRUE(fs::exists(c / "zun95" / "peptide" / "peptide.zip"));
}

// --- runs ended by an I/O error ---------------------------------------------

struct EnterCase {
    const char* name;
    std::string target;
    void (*arrange)(const fs::path& c);
    int code;
};

class UnenterableTarget : public Installation, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(UnenterableTarget, EndsTheRunBeforeAnythingIsWritten)
{
    // Runs before the snapshot, so what the row sets up is not taken for something the installer
    // made.
    GetParam().arrange(c);
    const auto before = tree(sandbox.root());
    const fs::path here = fs::current_path();

    // Stays 0 when nothing is thrown, which matches no row and so fails the test.
    int code = 0;
    try {
        install(GetParam().target);
    } catch (const platform::IoError& error) {
        code = error.code();
    }

    EXPECT_EQ(code, GetParam().code);
    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(fs::current_path(), here);
    EXPECT_EQ(tree(sandbox.root()), before);
}

// 3 + 200 + 1 + 56 = 260, one more than a path may have. Cut to 259 it would lose one "b", and the
// OverMaxPath row makes exactly that folder, with 55 of them.
const std::string over_max_path = "c:\\" + std::string(200, 'a') + "\\" + std::string(56, 'b');  // 260

INSTANTIATE_TEST_SUITE_P(
    Targets, UnenterableTarget,
    ::testing::Values(
        // only one level is made
        EnterCase{"ParentMissing", "c:\\missing\\zun95", [](const fs::path&) {}, 3},
        EnterCase{"DriveMissing", "q:\\zun95", [](const fs::path&) {}, 3},
        // the directory cannot be made (183), and the second attempt's code wins
        EnterCase{"AFileOfThatName", "c:\\zun95",
                  [](const fs::path& c) { write_bytes(c / "zun95", "not a folder"); }, 3},
        EnterCase{"Empty", "", [](const fs::path&) {}, 3},
        // the folder the cut text would name exists, and is not entered
        EnterCase{"OverMaxPath", over_max_path,
                  [](const fs::path& c) { fs::create_directories(c / std::string(200, 'a') / std::string(55, 'b')); },
                  3}),
    [](const auto& info) { return std::string(info.param.name); });

// The code of the attempt to make it, not of the second attempt to enter.
TEST_F(Installation, TargetThatCannotBeMadeSaysWhy)
{
    fs::create_directory(c / "media");
    ReadOnlyFolder media(c / "media");
    // For root without a mount the folder would accept the target, and there would be no failure
    // to look at.
    if (!media.refuses_new_files())
        GTEST_SKIP() << "root writes into a folder without write bits, and this one may not mount";
    const auto before = tree(sandbox.root());

    int code = 0;
    try {
        install("c:\\media\\zun95");
    } catch (const platform::IoError& error) {
        code = error.code();
    }

    // The rows of UnenterableTarget expect 3; the different code here shows which of the attempts
    // is being reported.
    EXPECT_EQ(code, 5) << media.how();
    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(tree(sandbox.root()), before);
}

struct ConfigurationFault {
    const char* name;
    // Runs on a target that exists already, so a row can put its own CONFIG.ZUN there.
    void (*arrange)(const fs::path& target, platform::File& holder);
    Faults faults;
    int code;
};

class ConfigurationFaults : public Installation, public ::testing::WithParamInterface<ConfigurationFault> {};

TEST_P(ConfigurationFaults, EndTheRunInTheTarget)
{
    const fs::path target = c / "zun95";
    fs::create_directory(target);
    // Outlives the trace below, so its own close goes to the real call and stays out of the log.
    platform::File holder;
    GetParam().arrange(target, holder);

    int code = 0;
    {
        SystemCallTrace trace(GetParam().faults);
        try {
            install("c:\\zun95");
        } catch (const platform::IoError& error) {
            code = error.code();
        }
    }

    EXPECT_EQ(code, GetParam().code);
    // The full log is not empty here, as the traced calls write to it too; only the window must
    // have heard nothing.
    EXPECT_TRUE(window_events().empty());
    // The target is entered before the configuration is written, and a failure there does not lead
    // back out.
    EXPECT_EQ(platform::paths::current_directory(), "c:\\zun95");
    // Neither the program nor the subfolder exists, because the configuration comes before both.
    EXPECT_FALSE(fs::exists(target / "zun95.exe"));
    EXPECT_FALSE(fs::exists(target / "peptide"));
}

// For rows that need only the injected fault. The test calls arrange without checking it, so the
// pointer must not be null.
void no_arrangement(const fs::path&, platform::File&) {}

// The first two rows set up a real obstacle and inject nothing; the last two inject a fault.
// CloseFails picks its file by name, so other closes succeed, and it gets 1117 because that is the
// default error of Faults.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigurationFaults,
    ::testing::Values(
        ConfigurationFault{"HeldOpen",
                           [](const fs::path& target, platform::File& holder) {
                               write_bytes(target / "CONFIG.ZUN", "in use");
                               platform::open_existing((target / "CONFIG.ZUN").string(), platform::Access::read, holder);
                           },
                           {}, 32},
        ConfigurationFault{"ReadOnly",
                           [](const fs::path& target, platform::File&) {
                               write_bytes(target / "CONFIG.ZUN", "kept");
                               fs::permissions(target / "CONFIG.ZUN", fs::perms::owner_read);
                           },
                           {}, 5},
        ConfigurationFault{"DiskFull", no_arrangement, {.fail_write = 1, .error = 112}, 112},
        ConfigurationFault{"CloseFails", no_arrangement, {.fail_close = "CONFIG.ZUN"}, 1117}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Installation, CopyErrorEndsTheRunWithoutClosingMessages)
{
    int code = 0;
    {
        // the first read is the package program's
        SystemCallTrace trace({.fail_read = 1});
        try {
            install("c:\\zun95");
        } catch (const platform::IoError& error) {
            code = error.code();
        }
    }

    EXPECT_EQ(code, 1117);
    EXPECT_TRUE(window_events().empty());
    // The configuration is complete by the time the first copy starts.
    EXPECT_EQ(fs::file_size(c / "zun95" / "CONFIG.ZUN"), 187u);
    // The destination is created before the first read, so the failed copy leaves an empty file
    // behind.
    EXPECT_EQ(fs::file_size(c / "zun95" / "zun95.exe"), 0u);
    EXPECT_FALSE(fs::exists(c / "zun95" / "peptide" / "peptide.zip"));
}

}  // namespace
}  // namespace install_test
