#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/scoped_umask.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Access;
using platform::File;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

class Files : public ::testing::Test {
protected:
    void TearDown() override { platform::system_calls() = platform::real_system_calls(); }

    TempFolder folder;
    std::string input = folder / "input.geom";
};

// Every handle shares its file for reading only.
struct SharingCase {
    const char* name;
    Access first;
    bool second_creates;
    Access second;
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
    EXPECT_EQ(read_file(input), c.expected == 0 && c.second_creates ? "" : "precious");
}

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
    std::filesystem::create_symlink(input, folder / "symlink");
    std::filesystem::create_hard_link(input, folder / "hardlink");
    std::filesystem::create_directory(folder / "sub");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    for (std::string other : {folder / "symlink", folder / "hardlink", folder / "sub/../input.geom",
                              folder / "sub\\..\\input.geom"}) {
        File writer;
        EXPECT_EQ(platform::create_always(other, Access::write, writer), 32) << other;
    }
    EXPECT_EQ(read_file(input), "precious");
}

// Where locks fail, reading goes on, and nothing is emptied: not the file we
// read (any spelling), nor a file that no lock protects.
class LockFailure : public Files, public ::testing::WithParamInterface<int> {};

TEST_P(LockFailure, ReadingGoesOnAndNothingIsEmptied)
{
    static int error;
    error = GetParam();
    platform::system_calls().lock = [](int, bool) {
        errno = error;
        return -1;
    };
    write_file(input, "precious");
    write_file(folder / "other", "also precious");
    std::filesystem::create_hard_link(input, folder / "hardlink");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    for (std::string path : {input, folder / "hardlink", folder / "other"}) {
        File writer;
        EXPECT_EQ(platform::create_always(path, Access::write, writer), 32) << path;
        EXPECT_FALSE(writer.is_open());
    }
    EXPECT_EQ(read_file(input), "precious");
    EXPECT_EQ(read_file(folder / "other"), "also precious");

    // The refusals came from the failing lock and the open reader.
    ASSERT_EQ(reader.close(), 0);
    platform::system_calls() = platform::real_system_calls();
    File writer;
    EXPECT_EQ(platform::create_always(input, Access::write, writer), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, LockFailure, ::testing::Values(ENOLCK, EBADF, EINVAL),
                         [](const auto& info) { return std::string(strerrorname_np(info.param)); });

// A standard stream that names our input: fd 0 opened write-only cannot be
// locked for reading, yet the file it names is never written.
TEST_F(Files, StandardStreamsThatNameTheInputAreRefused)
{
    write_file(input, "precious");
    int saved_in = ::dup(0);
    int saved_out = ::dup(1);
    int appending = ::open(input.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    ::dup2(appending, 0);
    File reader;
    int open_code = platform::open_existing("", Access::read, reader);
    File writer;
    int create_code = platform::create_always(input, Access::write, writer);
    ::dup2(appending, 1);
    File output;
    int output_code = platform::open_standard_output(output);
    ::dup2(saved_in, 0);
    ::dup2(saved_out, 1);
    ::close(saved_in);
    ::close(saved_out);
    ::close(appending);

    EXPECT_EQ(open_code, 0);
    EXPECT_EQ(create_code, 32);
    EXPECT_EQ(output_code, 32);
    EXPECT_EQ(read_file(input), "precious");
}

TEST_F(Files, ClosingReleasesTheSharingLock)
{
    write_file(input, "old");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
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
    EXPECT_EQ(platform::open_existing(folder / "missing", Access::read, file), 2);
    EXPECT_EQ(platform::open_existing(folder / "nodir/missing", Access::read, file), 3);
    EXPECT_EQ(platform::create_always(folder / "nodir/new", Access::write, file), 3);
    EXPECT_EQ(platform::open_existing(folder / "dir", Access::read, file), 5);
    EXPECT_EQ(platform::create_always(folder / "dir", Access::write, file), 5);
    // The read-only attribute binds root as well.
    EXPECT_EQ(platform::open_existing(folder / "readonly", Access::read_write, file), 5);
    EXPECT_EQ(platform::create_always(folder / "readonly", Access::write, file), 5);
    EXPECT_EQ(read_file(folder / "readonly"), "keep");
    EXPECT_EQ(platform::open_existing(folder / "readonly", Access::read, file), 0);
}

// The read-only attribute is the user's to set: a umask without write bits
// must not give it to a file we make, or saving twice to one output fails.
TEST_F(Files, FilesWeMakeStayWritableWhateverTheUmask)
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

TEST_F(Files, PathsOverTheLimitAreRefusedNotCut)
{
    // The first 259 characters name another file, which must stay as it is.
    std::string cut = folder / "";
    cut += std::string(259 - cut.size(), 'a');
    write_file(cut, "other");
    File file;
    EXPECT_EQ(platform::create_always(cut + "bbbb", Access::write, file), 3);
    EXPECT_EQ(platform::open_existing(cut + "bbbb", Access::read, file), 3);
    EXPECT_EQ(read_file(cut), "other");
}

TEST_F(Files, AFifoWithoutPeerNeverHangs)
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

TEST_F(Files, FullDiskIsCode112)
{
    File file;
    ASSERT_EQ(platform::create_always("/dev/full", Access::write, file), 0);
    std::size_t done = 1;
    EXPECT_EQ(file.write("x", 1, done), 112);
    EXPECT_EQ(done, 0u);
}

TEST_F(Files, InjectedSystemCallFailuresAreMapped)
{
    write_file(input, "abc");
    File file;
    ASSERT_EQ(platform::open_existing(input, Access::read, file), 0);
    platform::system_calls().read = [](int, void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    char buffer[8];
    std::size_t done = 0;
    EXPECT_EQ(file.read(buffer, sizeof buffer, done), 1117);
    platform::system_calls().close = [](int fd) {
        ::close(fd);
        errno = ENOSPC;
        return -1;
    };
    EXPECT_EQ(file.close(), 112);
}

TEST_F(Files, EmptyPathWithoutStandardInputFailsEveryRead)
{
    platform::forget_standard_input();
    File file;
    ASSERT_EQ(platform::open_existing("", Access::read, file), 0);
    char buffer[8];
    std::size_t done = 0;
    EXPECT_EQ(file.read(buffer, sizeof buffer, done), 6);
    EXPECT_EQ(file.close(), 0);
}

TEST_F(Files, LiteralNamesAreNativeNamesAsTheyAre)
{
    const std::string odd = folder / "a\\b.geom";
    File file;
    ASSERT_EQ(platform::create_always(odd, Access::write, file, platform::Names::literal), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_EQ(platform::open_existing(odd, Access::read, file, platform::Names::literal), 0);
    ASSERT_EQ(file.close(), 0);
    // As a DOS name the backslash separates: folder "a" does not exist.
    EXPECT_EQ(platform::open_existing(odd, Access::read, file), 3);
    // No drive letters, and no limit of 259 characters.
    const std::string long_name = folder / (std::string(250, 'x') + "/" + std::string(20, 'y'));
    std::filesystem::create_directory(folder / std::string(250, 'x'));
    EXPECT_EQ(platform::create_always(long_name, Access::write, file, platform::Names::literal), 0);
    ASSERT_EQ(file.close(), 0);
}

// The folder's entries, to see what a replacement leaves behind.
std::vector<std::string> entries(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void write_all(File& file, const std::string& bytes)
{
    std::size_t done = 0;
    ASSERT_EQ(file.write(bytes.data(), bytes.size(), done), 0);
    ASSERT_EQ(done, bytes.size());
}

TEST_F(Files, ReplacementKeepsTheOldFileUntilFinished)
{
    const std::string output = folder / "out.geom";
    write_file(output, "old");
    ::chmod(output.c_str(), 0640);
    std::filesystem::create_symlink("out.geom", folder / "link.geom");

    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin(folder / "link.geom", file), 0);
    write_all(file, "new");
    EXPECT_EQ(read_file(output), "old");
    EXPECT_EQ(entries(folder).size(), 3u);  // the new file lies beside it
    File other;
    EXPECT_EQ(platform::open_existing(output, Access::read, other), 32);  // held meanwhile
    ASSERT_EQ(file.close(), 0);
    ASSERT_EQ(replacement.finish(), 0);

    EXPECT_EQ(read_file(output), "new");
    EXPECT_EQ(entries(folder), (std::vector<std::string>{"link.geom", "out.geom"}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.geom"));
    struct stat st {};
    ASSERT_EQ(::stat(output.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Cancelled, or dropped without finishing: the old contents stay.
    for (bool cancel : {true, false}) {
        {
            platform::Replacement again;
            ASSERT_EQ(again.begin(output, file), 0);
            write_all(file, "cut off");
            ASSERT_EQ(file.close(), 0);
            if (cancel)
                again.cancel();
        }
        EXPECT_EQ(read_file(output), "new");
        EXPECT_EQ(entries(folder).size(), 2u);
    }
}

TEST_F(Files, ReplacementOfANewNameTakesTheUmaskWithTheOwnersWriteBit)
{
    mode_t saved = ::umask(0277);
    platform::Replacement replacement;
    File file;
    int code = replacement.begin(folder / "new.geom", file);
    ::umask(saved);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(file.close(), 0);
    ASSERT_EQ(replacement.finish(), 0);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "new.geom").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(Files, ReplacementIsRefusedAsCreateIsAndChangesNothing)
{
    write_file(input, "read here");
    write_file(folder / "held", "held elsewhere");
    write_file(folder / "readonly", "read-only");
    ::chmod((folder / "readonly").c_str(), 0444);
    std::filesystem::create_directory(folder / "dir");
    std::filesystem::create_symlink("input.geom", folder / "link");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    File holder;
    ASSERT_EQ(platform::open_existing(folder / "held", Access::read_write, holder), 0);
    const std::vector<std::string> before = entries(folder);

    struct Case {
        std::string path;
        int expected;
    } cases[] = {
        {input, 32},  {folder / "link", 32},     {folder / "held", 32},
        {folder / "readonly", 5}, {folder / "dir", 5}, {folder / "nodir/out", 3},
    };
    for (const Case& c : cases) {
        platform::Replacement replacement;
        File file;
        EXPECT_EQ(replacement.begin(c.path, file), c.expected) << c.path;
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(entries(folder), before) << c.path;
    }
    EXPECT_EQ(read_file(input), "read here");
    EXPECT_EQ(read_file(folder / "held"), "held elsewhere");

    // A file system without locks: a replacement there cannot be shared.
    platform::system_calls().lock = [](int, bool) {
        errno = ENOLCK;
        return -1;
    };
    platform::Replacement replacement;
    File file;
    EXPECT_EQ(replacement.begin(folder / "new", file), 32);
    EXPECT_EQ(entries(folder), before);
}

TEST_F(Files, ReplacementWritesOtherThanRegularFilesDirectly)
{
    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin("/dev/null", file), 0);
    write_all(file, "gone");
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(replacement.finish(), 0);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A process interrupted while it writes a replacement: the new file goes
// with it and the old contents stay, except for SIGKILL, which leaves the new
// file behind but still never the old name half written.
class ReplacementInterrupted : public Files, public ::testing::WithParamInterface<int> {};

TEST_P(ReplacementInterrupted, KeepsTheOldFile)
{
    const int signal = GetParam();
    const std::string output = folder / "out.geom";
    write_file(output, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        platform::Replacement replacement;
        File file;
        if (replacement.begin(output, file) != 0)
            ::_exit(1);
        std::size_t done = 0;
        file.write("partial", 7, done);
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ(read_file(output), "old");
    EXPECT_EQ(entries(folder).size(), signal == SIGKILL ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, ReplacementInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(Files, ReplacementLeavesAnIgnoredHangupIgnored)
{
    struct sigaction ignore {}, previous {}, during {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ignore, &previous);
    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin(folder / "out.geom", file), 0);
    ::sigaction(SIGHUP, nullptr, &during);
    replacement.cancel();
    ::sigaction(SIGHUP, &previous, nullptr);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
}

TEST(IoErrorMessages, ComeFromTheCode)
{
    EXPECT_STREQ(platform::IoError(2).what(), "File not found");
    EXPECT_STREQ(platform::IoError(3).what(), "Invalid filename");
    EXPECT_STREQ(platform::IoError(4).what(), "Too many open files");
    EXPECT_STREQ(platform::IoError(5).what(), "File access denied");
    EXPECT_STREQ(platform::IoError(100).what(), "Read beyond end of file");
    EXPECT_STREQ(platform::IoError(101).what(), "Disk full");
    EXPECT_STREQ(platform::IoError(106).what(), "Invalid numeric input");
    EXPECT_STREQ(platform::IoError(32).what(), "I/O error 32");
    EXPECT_STREQ(platform::IoError(112).what(), "I/O error 112");
}

}  // namespace
