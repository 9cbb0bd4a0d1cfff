#include "install/file_copy.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/install/install_support.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace install_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Events = std::vector<std::string>;

// Failing rows show their names rather than their bytes.
template <class Case>
    requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class FileCopy : public ::testing::Test {
protected:
    bool copy() { return install::copy_file(source.string(), destination.string(), window); }

    void SetUp() override { event_log().clear(); }

    testing_support::TempFolder temp;
    RecordingWindow window;
    fs::path folder = temp.path();
    fs::path source = folder / "source.bin";
    fs::path destination = folder / "destination.bin";
};

// --- whole copies: one read and one write per block, ended by a read of 0 --

struct BlockCase {
    const char* name;
    std::size_t size;
    Events events;
};

class FileCopyBlocks : public FileCopy, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(FileCopyBlocks, CopiesByteForByteInBlocksOfAMillion)
{
    const std::string bytes = pattern(GetParam().size, 1);
    write_bytes(source, bytes);
    write_bytes(destination, pattern(2600000, 2));  // longer than any source: must shrink

    SystemCallTrace trace;
    EXPECT_TRUE(copy());

    EXPECT_THAT(event_log(), ElementsAreArray(GetParam().events));
    EXPECT_TRUE(read_bytes(destination) == bytes);
}

const Events closes = {"close source.bin", "close destination.bin"};

Events then_closes(Events events)
{
    events.insert(events.end(), closes.begin(), closes.end());
    return events;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FileCopyBlocks,
    ::testing::Values(
        // an empty file still gets its one write of 0 bytes
        BlockCase{"Empty", 0, then_closes({"read 0", "write 0"})},
        // a short block does not end the loop by itself
        BlockCase{"OneByte", 1, then_closes({"read 1", "write 1", "read 0", "write 0"})},
        BlockCase{"ExactlyOneBlock", 1000000,
                  then_closes({"read 1000000", "write 1000000", "read 0", "write 0"})},
        BlockCase{"OneBlockAndOneByte", 1000001,
                  then_closes({"read 1000000", "write 1000000", "read 1", "write 1", "read 0",
                               "write 0"})},
        BlockCase{"TwoAndAHalfBlocks", 2500000,
                  then_closes({"read 1000000", "write 1000000", "read 1000000", "write 1000000",
                               "read 500000", "write 500000", "read 0", "write 0"})}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a source that cannot be opened: reported, nothing created ------------

struct Holder {
    platform::File file;
};

struct PathCase {
    const char* name;
    // Prepares the file or folder at `path` inside `folder`; may keep a
    // handle open in `holder` for the length of the copy.
    void (*arrange)(const fs::path& folder, const fs::path& path, Holder& holder);
    // The path handed to the copy, relative to the folder.
    std::string path;
};

// 259 characters in all once the folder is in front: the cut a longer path
// would suffer must not name this file.
fs::path cut_name(const fs::path& folder)
{
    std::size_t left = 259 - folder.string().size() - 1;
    return folder / std::string(left, 'n');
}

std::string long_name(const fs::path& folder) { return cut_name(folder).filename().string() + "x"; }

void existing(const fs::path&, const fs::path& path, Holder&) { write_bytes(path, "a user's file"); }

void read_only(const fs::path& folder, const fs::path& path, Holder& holder)
{
    existing(folder, path, holder);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

void held_by_writer(const fs::path& folder, const fs::path& path, Holder& holder)
{
    existing(folder, path, holder);
    ASSERT_EQ(platform::open_existing(path.string(), platform::Access::write, holder.file), 0);
}

void held_by_reader(const fs::path& folder, const fs::path& path, Holder& holder)
{
    existing(folder, path, holder);
    ASSERT_EQ(platform::open_existing(path.string(), platform::Access::read, holder.file), 0);
}

void a_folder(const fs::path&, const fs::path& path, Holder&) { fs::create_directory(path); }

void nothing(const fs::path&, const fs::path&, Holder&) {}

void cut_name_exists(const fs::path& folder, const fs::path&, Holder& holder)
{
    existing(folder, cut_name(folder), holder);
}

struct SourceCase {
    PathCase path;
    const char* reported;
};

class FileCopyUnopenedSource : public FileCopy, public ::testing::WithParamInterface<SourceCase> {};

// A missing file is not found; one that is there but cannot be read says so.
TEST_P(FileCopyUnopenedSource, IsReportedAndCreatesNothing)
{
    const PathCase& row = GetParam().path;
    std::string path = row.path.empty() ? long_name(folder) : row.path;
    source = folder / path;
    Holder holder;
    row.arrange(folder, source, holder);

    EXPECT_FALSE(copy());

    EXPECT_THAT(event_log(), ElementsAre("information: " + std::string(GetParam().reported) + source.string()));
    EXPECT_FALSE(fs::exists(destination));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FileCopyUnopenedSource,
    ::testing::Values(SourceCase{{"Missing", nothing, "source.bin"}, "File not found - "},
                      SourceCase{{"FolderMissing", nothing, "missing/source.bin"}, "File not found - "},
                      // "" stands for a 260-character path whose first 259 name a file
                      SourceCase{{"OverMaxPathNotCut", cut_name_exists, ""}, "File not found - "},
                      SourceCase{{"HeldByAWriter", held_by_writer, "source.bin"}, "Cannot read - "},
                      SourceCase{{"AFolder", a_folder, "source.bin"}, "Cannot read - "}),
    [](const auto& info) { return std::string(info.param.path.name); });

// Read access is all a copy asks of its source: a file without write
// permission, as on a CD, is copied like any other and left as it was.
TEST_F(FileCopy, ReadOnlySourceIsCopied)
{
    Holder holder;
    read_only(folder, source, holder);

    EXPECT_TRUE(copy());

    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(read_bytes(destination), "a user's file");
    EXPECT_EQ(fs::status(source).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FileCopy, MissingSourceLeavesAnExistingDestinationAlone)
{
    write_bytes(destination, "a user's file");
    copy();
    EXPECT_EQ(read_bytes(destination), "a user's file");
}

// --- a destination that cannot be created: reported, source closed after --

class FileCopyUncreatedDestination : public FileCopy, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FileCopyUncreatedDestination, ReportsCannotCreateAndTouchesNothing)
{
    const std::string bytes = pattern(1500000, 3);
    write_bytes(source, bytes);
    std::string path = GetParam().path.empty() ? long_name(folder) : GetParam().path;
    destination = folder / path;
    Holder holder;
    GetParam().arrange(folder, destination, holder);
    if (IsSkipped())
        return;
    // What the user had under that name, or under the name a cut would give.
    const fs::path kept = fs::is_regular_file(cut_name(folder)) ? cut_name(folder) : destination;
    const bool had = fs::is_regular_file(kept);
    const std::string before = had ? read_bytes(kept) : std::string();

    {
        SystemCallTrace trace;
        EXPECT_FALSE(copy());
    }

    // The message comes while the source is still open; then it is closed.
    EXPECT_THAT(event_log(), ElementsAre("information: Cannot create - " + destination.string(),
                                         "close source.bin"));
    EXPECT_TRUE(read_bytes(source) == bytes);
    if (had) {
        EXPECT_TRUE(read_bytes(kept) == before);
    }
    platform::File again;
    EXPECT_EQ(platform::open_existing(source.string(), platform::Access::read_write, again), 0)
        << "the source must not stay locked";
}

void symlink_to_source(const fs::path& folder, const fs::path& path, Holder&)
{
    // Wine makes no symlinks, and Windows only with a privilege.
    std::error_code error;
    fs::create_symlink(folder / "source.bin", path, error);
    if (error)
        GTEST_SKIP() << "no symlinks here: " << error.message();
}

void hard_link_to_source(const fs::path& folder, const fs::path& path, Holder&)
{
    fs::create_hard_link(folder / "source.bin", path);
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, FileCopyUncreatedDestination,
    ::testing::Values(PathCase{"FolderMissing", nothing, "missing/destination.bin"},
                      PathCase{"ReadOnly", read_only, "destination.bin"},
                      PathCase{"HeldByAReader", held_by_reader, "destination.bin"},
                      PathCase{"HeldByAWriter", held_by_writer, "destination.bin"},
                      PathCase{"AFolder", a_folder, "destination.bin"},
                      // the open source keeps every other writer out, by any name
                      PathCase{"TheSourceItself", nothing, "source.bin"},
                      PathCase{"SymlinkToTheSource", symlink_to_source, "link.bin"},
                      PathCase{"HardLinkToTheSource", hard_link_to_source, "link.bin"},
                      PathCase{"OverMaxPathNotCut", cut_name_exists, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- failures while copying: an I/O error, the bytes so far kept ----------

struct FaultCase {
    const char* name;
    Faults faults;
    int code;
    Events events;  // the files are released on the way out as well
    std::size_t kept;
};

class FileCopyFaults : public FileCopy, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FileCopyFaults, RaiseTheSystemsCodeAndKeepWhatWasWritten)
{
    const std::string bytes = pattern(2500000, 4);
    write_bytes(source, bytes);

    int code = 0;
    {
        SystemCallTrace trace(GetParam().faults);
        try {
            copy();
        } catch (const platform::IoError& error) {
            code = error.code();
            EXPECT_EQ(error.what(), platform::io_error_message(code));
        }
    }

    EXPECT_EQ(code, GetParam().code);
    EXPECT_THAT(event_log(), ElementsAreArray(GetParam().events));
    EXPECT_TRUE(read_bytes(destination) == bytes.substr(0, GetParam().kept));
}

const Events two_blocks = {"read 1000000", "write 1000000", "read 1000000", "write 1000000"};
const Events whole_copy = {"read 1000000", "write 1000000", "read 1000000", "write 1000000",
                           "read 500000",  "write 500000",  "read 0",       "write 0"};

Events join(Events events, const Events& more)
{
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileCopyFaults,
    ::testing::Values(
        // an unreadable sector in the middle of the source
        FaultCase{"ReadFailsInTheMiddle", {.fail_read = 3}, 1117,
                  join(two_blocks, {"read failed", "close destination.bin", "close source.bin"}),
                  2000000},
        FaultCase{"DiskFull", {.fail_write = 2, .error = 112}, 112,
                  {"read 1000000", "write 1000000", "read 1000000", "write failed",
                   "close destination.bin", "close source.bin"},
                  1000000},
        // Linux accepts part of the block before it reports the full disk
        FaultCase{"DiskFullInsideABlock", {.fail_write = 3, .short_write = 2, .error = 112}, 112,
                  {"read 1000000", "write 1000000", "read 1000000", "write 500000 of 1000000",
                   "write failed", "close destination.bin", "close source.bin"},
                  1500000},
        // raised before the destination is closed
        FaultCase{"SourceCloseFails", {.fail_close = "source.bin"}, 1117,
                  join(whole_copy, {"close source.bin failed", "close destination.bin"}), 2500000},
        FaultCase{"DestinationCloseFails", {.fail_close = "destination.bin"}, 1117,
                  join(whole_copy, {"close source.bin", "close destination.bin failed"}), 2500000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCopy, ShortWriteEndsTheCopyQuietly)
{
    const std::string bytes = pattern(2500000, 5);
    write_bytes(source, bytes);

    {
        SystemCallTrace trace({.short_write = 2, .zero_write = 3});
        EXPECT_FALSE(copy());  // not the whole file
    }

    EXPECT_THAT(event_log(), ElementsAre("read 1000000", "write 1000000", "read 1000000",
                                         "write 500000 of 1000000", "write 0 of 500000",
                                         "close source.bin", "close destination.bin"));
    EXPECT_TRUE(read_bytes(destination) == bytes.substr(0, 1500000));
}

}  // namespace
}  // namespace install_test
