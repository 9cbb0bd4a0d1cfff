/*
 * Checks the rules for sharing, error codes and replacement that hold on both systems. A test
 * usually keeps one handle open, tries a second operation on the same file, and expects a Windows
 * error code together with unchanged contents. A Replacement goes through begin, writing, close
 * and finish; until finish the old contents stay under their name, and without it they remain for
 * good. The tests work in the fixture's own folder, so a full listing of it reveals any file left
 * behind.
 */
#include "platform/files.h"
#include "platform/replacement.h"
#include "tests/platform/file_test.h"
#include "tests/support/forgotten_standard_input.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using platform::Access;
using platform::File;
using platform_test::write_all;
using testing_support::read_file;
using testing_support::write_file;

namespace {

using Files = platform_test::FileTest;

// Every handle shares its file for reading only.
struct SharingCase {
    const char* name;
    Access first;
    // True tries create_always, which empties a file when it succeeds; false tries open_existing.
    bool second_creates;
    Access second;
    // The code for the second handle; the first must always open.
    int expected;
};

class Sharing : public Files, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(Sharing, SecondHandleFollowsReadOnlySharing)
{
    const SharingCase& c = GetParam();
    write_file(input, "precious");
    File first;
    ASSERT_EQ(platform::open_existing(input, c.first, first), 0);
    File second;
    int code = c.second_creates ? platform::create_always(input, c.second, second)
                                : platform::open_existing(input, c.second, second);
    EXPECT_EQ(code, c.expected);
    EXPECT_EQ(second.is_open(), c.expected == 0);
    // Only a successful create may empty the file. The creates in the table all expect 32, so the
    // bytes have to survive them.
    EXPECT_EQ(read_file(input), c.expected == 0 && c.second_creates ? "" : "precious");
}

// Only reading beside reading gives 0. As soon as one of the two handles may write, the second is
// refused with 32, whichever came first.
INSTANTIATE_TEST_SUITE_P(Files, Sharing, ::testing::Values(
    //            name                       first               creates second              expected
    SharingCase{"ReadersCoexist",            Access::read,       false, Access::read,       0},
    SharingCase{"CreateOverReaderRefused",   Access::read,       true,  Access::write,      32},
    SharingCase{"WriterOverReaderRefused",   Access::read,       false, Access::read_write, 32},
    SharingCase{"ReaderOverWriterRefused",   Access::read_write, false, Access::read,       32},
    SharingCase{"CreateOverWriterRefused",   Access::read_write, true,  Access::read_write, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, ANameOfTheOpenFileByAnotherSpellingIsNeverEmptied)
{
    write_file(input, "precious");
    std::filesystem::create_hard_link(input, folder / "hardlink");
    std::filesystem::create_directory(folder / "sub");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    // Backslashes separate in a relative DOS name on both systems.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    // The hard link is a separate name for the same file, so comparing cleaned-up paths would miss
    // it. The last spelling is relative and works only from inside the folder.
    for (std::string other : {folder / "hardlink", folder / "sub/../input.geom", std::string("sub\\..\\input.geom")}) {
        File writer;
        EXPECT_EQ(platform::create_always(other, Access::write, writer), 32) << other;
    }
    // The loop uses EXPECT and not ASSERT, so this line is reached even after a failure.
    std::filesystem::current_path(here);
    EXPECT_EQ(read_file(input), "precious");
}

TEST_F(Files, ClosingReleasesTheSharingLock)
{
    write_file(input, "old");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    // The File object lives on, so it is close and not the destructor that must release the file.
    // The same create is refused with 32 while a reader is open.
    ASSERT_EQ(reader.close(), 0);
    File writer;
    ASSERT_EQ(platform::create_always(input, Access::write, writer), 0);
    EXPECT_EQ(read_file(input), "");
}

TEST_F(Files, FailuresCarryWindowsCodes)
{
    write_file(folder / "readonly", "keep");
    std::filesystem::permissions(folder / "readonly", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder / "dir");
    File file;
    // 2 means that only the last name is missing, 3 that a folder on the way to it is.
    EXPECT_EQ(platform::open_existing(folder / "missing", Access::read, file), 2);
    EXPECT_EQ(platform::open_existing(folder / "nodir/missing", Access::read, file), 3);
    EXPECT_EQ(platform::create_always(folder / "nodir/new", Access::write, file), 3);
    // A folder cannot be opened as a file, not even for reading.
    EXPECT_EQ(platform::open_existing(folder / "dir", Access::read, file), 5);
    EXPECT_EQ(platform::create_always(folder / "dir", Access::write, file), 5);
    // The read-only attribute binds root as well.
    EXPECT_EQ(platform::open_existing(folder / "readonly", Access::read_write, file), 5);
    EXPECT_EQ(platform::create_always(folder / "readonly", Access::write, file), 5);
    EXPECT_EQ(read_file(folder / "readonly"), "keep");
    // Read-only forbids writing alone; reading still works.
    EXPECT_EQ(platform::open_existing(folder / "readonly", Access::read, file), 0);
}

TEST_F(Files, PathsOverTheLimitAreRefusedNotCut)
{
    // The first 259 characters name another file, which must stay as it is.
    std::string cut = folder / "";
    // Fills the path up to exactly 259 characters: after a prefix of 20, that takes 239 letters.
    // The prefix must be shorter than 259, or the unsigned subtraction would wrap around.
    cut += std::string(259 - cut.size(), 'a');
    write_file(cut, "other");
    File file;
    // 263 characters. Cut to 259 this would name the file above, and the create would empty it.
    EXPECT_EQ(platform::create_always(cut + "bbbb", Access::write, file), 3);
    EXPECT_EQ(platform::open_existing(cut + "bbbb", Access::read, file), 3);
    EXPECT_EQ(read_file(cut), "other");
}

TEST_F(Files, EmptyPathWithoutStandardInputFailsEveryRead)
{
    const testing_support::ForgottenStandardInput forgotten;
    File file;
    ASSERT_EQ(platform::open_existing("", Access::read, file), 0);
    char buffer[8];
    std::size_t done = 0;
    // The open succeeded without a standard input; the failure appears at the read, as code 6.
    EXPECT_EQ(file.read(buffer, sizeof buffer, done), 6);
    EXPECT_EQ(file.close(), 0);
}

TEST_F(Files, ReplacementKeepsTheOldFileUntilFinished)
{
    const std::string output = folder / "out.geom";
    write_file(output, "old");

    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin(output, file), 0);
    write_all(file, "new");
    EXPECT_EQ(read_file(output), "old");
    EXPECT_EQ(folder.names().size(), 2u);  // the new file lies beside it
    File other;
    EXPECT_EQ(platform::open_existing(output, Access::read, other), 32);  // held meanwhile
    ASSERT_EQ(file.close(), 0);
    // The new file is closed first; finish then gives it the old one's name.
    ASSERT_EQ(replacement.finish(), 0);

    EXPECT_EQ(read_file(output), "new");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.geom"}));

    // Cancelled, or dropped without finishing: the old contents stay.
    for (bool cancel : {true, false}) {
        {
            // The inner block ends this object's life before the checks, so in the second round
            // its destructor alone has to remove the new file.
            platform::Replacement again;
            ASSERT_EQ(again.begin(output, file), 0);
            write_all(file, "cut off");
            ASSERT_EQ(file.close(), 0);
            if (cancel)
                again.cancel();
        }
        EXPECT_EQ(read_file(output), "new");
        EXPECT_EQ(folder.names().size(), 1u);
    }
}

TEST_F(Files, ReplacementIsRefusedAsCreateIsAndChangesNothing)
{
    write_file(input, "read here");
    write_file(folder / "held", "held elsewhere");
    write_file(folder / "readonly", "read-only");
    std::filesystem::permissions(folder / "readonly", std::filesystem::perms::owner_write
                                 | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::create_directory(folder / "dir");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    File holder;
    ASSERT_EQ(platform::open_existing(folder / "held", Access::read_write, holder), 0);
    // Taken once the files are all in place, so any extra name later comes from a refused begin.
    const std::vector<std::string> before = folder.names();

    // The same codes that create_always gives: 32 for a file in use, by our own reader or another
    // handle, 5 for a read-only file or a folder, and 3 for a missing folder.
    struct Case {
        std::string path;
        int expected;
    } cases[] = {
        {input, 32}, {folder / "held", 32}, {folder / "readonly", 5}, {folder / "dir", 5}, {folder / "nodir/out", 3},
    };
    for (const Case& c : cases) {
        platform::Replacement replacement;
        File file;
        EXPECT_EQ(replacement.begin(c.path, file), c.expected) << c.path;
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(folder.names(), before) << c.path;
    }
    EXPECT_EQ(read_file(input), "read here");
    EXPECT_EQ(read_file(folder / "held"), "held elsewhere");
}

}  // namespace
