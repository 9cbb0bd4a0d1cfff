/*
 * Runs opening, creating and replacing against a real POSIX file system, where inodes, locks,
 * permission bits, devices and signals decide the result. A typical test puts known bytes in the
 * fixture's folder, often holds them open, tries a conflicting operation, and then compares both
 * the returned code and the bytes left behind. Code 0 is success, 32 a refusal because the file is
 * in use, and 5 a denied access. Several tests change state of the whole process, such as the
 * umask, the lock call, the current folder, descriptors 0 and 1 or signal handlers, and have to
 * put it back before the next test.
 */
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/internal/files_posix.h"
#include "platform/replacement.h"
#include "tests/support/scoped_umask.h"
#include "tests/platform/file_test.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using platform::Access;
using platform::File;
using platform_test::write_all;
using testing_support::read_file;
using testing_support::write_file;

namespace {

using PosixFiles = platform_test::FileTest;

// The link leads to the inode that the reader holds. Reading the bytes back matters as much as the
// code: an open that truncates first and asks for the lock afterwards would return 32 too, but
// with the contents gone.
TEST_F(PosixFiles, ASymlinkToTheOpenFileIsNeverEmptied)
{
    write_file(input, "precious");
    std::filesystem::create_symlink(input, folder / "symlink");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    File writer;
    EXPECT_EQ(platform::create_always(folder / "symlink", Access::write, writer), 32);
    EXPECT_EQ(read_file(input), "precious");
}

// The read-only attribute is the user's to set: a umask without write bits
// must not give it to a file we make, or saving twice to one output fails.
TEST_F(PosixFiles, FilesWeMakeStayWritableWhateverTheUmask)
{
    namespace fs = std::filesystem;
    testing_support::ScopedUmask umask(0222);
    const std::string through_link = folder / "link";
    fs::create_symlink(folder / "target", through_link);
    // Each name comes twice: the first round makes the file, the second has to open it again for
    // writing. The link dangles at first, so its first round makes the target.
    for (const std::string& path : {input, input, through_link, through_link}) {
        File output;
        ASSERT_EQ(platform::create_always(path, Access::write, output), 0) << path;
        std::size_t done = 0;
        ASSERT_EQ(output.write("turned", 6, done), 0);
        ASSERT_EQ(output.close(), 0);
    }
    // That is 0644: 0666 without the umask's 0222 leaves 0444, and the owner's write bit is added
    // back. The write bits of group and others stay masked.
    const fs::perms made = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                         | fs::perms::others_read;
    EXPECT_EQ(fs::status(input).permissions(), made);
    EXPECT_EQ(fs::status(folder / "target").permissions(), made);

    // Taken away by hand, the owner's write bit does count: the create is refused with 5 and must
    // not have emptied the file.
    fs::permissions(input, fs::perms::owner_write, fs::perm_options::remove);
    File refused;
    EXPECT_EQ(platform::create_always(input, Access::write, refused), 5);
    EXPECT_EQ(read_file(input), "turned");
}

// A plain open of a FIFO waits until the other end is opened too, which here would block the test
// for good. The reader must open at once and find the end of input; the writer must fail, with
// whatever code.
TEST_F(PosixFiles, AFifoWithoutPeerNeverHangs)
{
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    File reader;
    ASSERT_EQ(platform::open_existing(folder / "fifo", Access::read, reader), 0);
    char buffer[8];
    // Starts at 1, so the 0 expected below must have been stored by the read.
    std::size_t done = 1;
    EXPECT_EQ(reader.read(buffer, sizeof buffer, done), 0);
    EXPECT_EQ(done, 0u);  // no writer: the end of the input
    ASSERT_EQ(reader.close(), 0);
    File writer;
    EXPECT_NE(platform::create_always(folder / "fifo", Access::write, writer), 0);
}

// A device is everyone's: two programs (or handles) write /dev/null at once.
TEST_F(PosixFiles, DevicesAreNotLocked)
{
    // Both handles stay open to the end of the test, so the second create meets the first one
    // still in place; on a regular file that gives 32.
    File first, second;
    ASSERT_EQ(platform::create_always("/dev/null", Access::write, first), 0);
    EXPECT_EQ(platform::create_always("/dev/null", Access::write, second), 0);
}

// /dev/full opens like any device but fails writes with ENOSPC, so the error shows up at the write
// and not at the create. No byte counts as written.
TEST_F(PosixFiles, FullDiskIsCode112)
{
    File file;
    ASSERT_EQ(platform::create_always("/dev/full", Access::write, file), 0);
    std::size_t done = 1;
    EXPECT_EQ(file.write("x", 1, done), 112);
    EXPECT_EQ(done, 0u);
}

// Where locks fail, reading goes on and nothing is emptied: not the file we
// read (any spelling), nor a file that a failing lock leaves unprotected. A
// file system without any locks is written unlocked, our input still refused.
class LockFailure : public PosixFiles, public ::testing::WithParamInterface<int> {
protected:
    // The base class puts back the system calls but not the lock call, so that is done here;
    // otherwise the failing lock would stay in force for later tests.
    void TearDown() override
    {
        platform::posix::lock_call() = platform::posix::real_lock_call();
        PosixFiles::TearDown();
    }
};

TEST_P(LockFailure, ReadingGoesOnAndNothingIsEmptied)
{
    // Static, so that the lambda below can read it without capturing anything. The value is
    // assigned separately because a static initializer would run for the first parameter only.
    static int error;
    error = GetParam();
    // These three say that locking is not available at all, which is tolerated for files other
    // than our input. The remaining parameters, EBADF and EINVAL, stand for a lock that failed,
    // and then nothing may be overwritten.
    const bool no_locks_at_all = error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
    // Fails in the manner of a system call, with -1 and errno, whatever descriptor or kind of lock
    // is asked for.
    platform::posix::lock_call() = [](int, bool) {
        errno = error;
        return -1;
    };
    write_file(input, "precious");
    write_file(folder / "other", "unshared");
    std::filesystem::create_hard_link(input, folder / "hardlink");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    // No lock can report the conflict here, so the refusal has to come from recognizing the file
    // itself. The hard link shows that comparing names would not do: it is a different name for
    // the same inode.
    for (std::string path : {input, folder / "hardlink"}) {
        File writer;
        EXPECT_EQ(platform::create_always(path, Access::write, writer), 32) << path;
        EXPECT_FALSE(writer.is_open());
    }
    EXPECT_EQ(read_file(input), "precious");
    File writer;
    // With ENOLCK the create succeeds and empties the file; with EBADF it returns 32 and
    // "unshared" is still there.
    EXPECT_EQ(platform::create_always(folder / "other", Access::write, writer), no_locks_at_all ? 0 : 32);
    EXPECT_EQ(read_file(folder / "other"), no_locks_at_all ? "" : "unshared");
    // A refused create takes back the file it made.
    EXPECT_EQ(platform::create_always(folder / "new", Access::write, writer), no_locks_at_all ? 0 : 32);
    EXPECT_EQ(std::filesystem::exists(folder / "new"), no_locks_at_all);
}

// The errno's symbolic name, such as ENOLCK, becomes the end of the test's name.
INSTANTIATE_TEST_SUITE_P(PosixFiles, LockFailure, ::testing::Values(ENOLCK, EOPNOTSUPP, ENOSYS, EBADF, EINVAL),
                         [](const auto& info) { return std::string(strerrorname_np(info.param)); });

// A standard stream that names our input: fd 0 opened write-only cannot be
// locked for reading, yet the file it names is never written.
TEST_F(PosixFiles, StandardStreamsThatNameTheInputAreRefused)
{
    write_file(input, "precious");
    // Copies of the real streams, needed to undo the dup2 calls below.
    int saved_in = ::dup(0);
    int saved_out = ::dup(1);
    // Opened directly and not through the platform functions, as a shell would do it for a
    // redirection.
    int appending = ::open(input.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    ::dup2(appending, 0);
    File reader;
    // The empty name stands for standard input. Opening succeeds even though this descriptor
    // cannot be read, and from then on the file behind it counts as our input.
    int open_code = platform::open_existing("", Access::read, reader);
    File writer;
    int create_code = platform::create_always(input, Access::write, writer);
    ::dup2(appending, 1);
    File output;
    // Descriptor 1 now appends to the file that the reader holds, so accepting it as output would
    // change our own input.
    int output_code = platform::open_descriptor(1, output);
    ::dup2(saved_in, 0);
    ::dup2(saved_out, 1);
    ::close(saved_in);
    ::close(saved_out);
    ::close(appending);

    // The codes are checked only now that the real streams are back: a failure message printed
    // earlier could have gone into the input file through descriptor 1.
    EXPECT_EQ(open_code, 0);
    EXPECT_EQ(create_code, 32);
    EXPECT_EQ(output_code, 32);
    EXPECT_EQ(read_file(input), "precious");
}

TEST_F(PosixFiles, LiteralNamesAreNativeNamesAsTheyAre)
{
    // One file whose name contains a backslash, an ordinary character in a POSIX name.
    const std::string odd = folder / "a\\b.geom";
    File file;
    ASSERT_EQ(platform::create_always(odd, Access::write, file, platform::Names::literal), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_EQ(platform::open_existing(odd, Access::read, file, platform::Names::literal), 0);
    ASSERT_EQ(file.close(), 0);
    // A full path is native as a DOS name too; in a relative DOS name the
    // backslash separates, and folder "a" does not exist.
    EXPECT_EQ(platform::open_existing(odd, Access::read, file), 0);
    ASSERT_EQ(file.close(), 0);
    // The current folder belongs to the whole process. The check in between is an EXPECT, so a
    // failure there still reaches the line that sets it back.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    // Read as a DOS name this is b.geom in folder "a". The missing part is the folder, hence 3 and
    // not 2.
    EXPECT_EQ(platform::open_existing("a\\b.geom", Access::read, file), 3);
    std::filesystem::current_path(here);
    // No drive letters, and no limit of 259 characters.
    const std::string long_name = folder / (std::string(250, 'x') + "/" + std::string(20, 'y'));
    std::filesystem::create_directory(folder / std::string(250, 'x'));
    EXPECT_EQ(platform::create_always(long_name, Access::write, file, platform::Names::literal), 0);
    ASSERT_EQ(file.close(), 0);
}

TEST_F(PosixFiles, ReplacementThroughASymlinkReplacesItsTargetWithItsBits)
{
    const std::string output = folder / "out.geom";
    write_file(output, "old");
    ::chmod(output.c_str(), 0640);
    // The link's text is relative, so it has to be resolved against the folder of the link and not
    // against the current one.
    std::filesystem::create_symlink("out.geom", folder / "link.geom");

    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin(folder / "link.geom", file), 0);
    write_all(file, "new");
    ASSERT_EQ(file.close(), 0);
    // Renaming the new file onto the link's own name would turn the link into a regular file and
    // leave out.geom old; the checks below rule out both.
    ASSERT_EQ(replacement.finish(), 0);

    EXPECT_EQ(read_file(output), "new");
    // The exact listing also shows that no temporary file is left.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.geom", "out.geom"}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.geom"));
    struct stat st {};
    ASSERT_EQ(::stat(output.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits, which must be those of the old
    // file and not the defaults for a new one.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(PosixFiles, ReplacementOfOurInputThroughASymlinkIsRefusedWithOrWithoutLocks)
{
    write_file(input, "read here");
    std::filesystem::create_symlink("input.geom", folder / "link");
    File reader;
    ASSERT_EQ(platform::open_existing(input, Access::read, reader), 0);
    // Compared after each refusal: a refused begin must not leave its new file in the folder.
    const std::vector<std::string> before = folder.names();
    // The first round can rely on the real locks, the second cannot. The failing lock call then
    // stays in force for the replacement after the loop.
    for (bool locks : {true, false}) {
        if (!locks) {
            platform::posix::lock_call() = [](int, bool) {
                errno = ENOLCK;
                return -1;
            };
        }
        platform::Replacement replacement;
        File file;
        EXPECT_EQ(replacement.begin(folder / "link", file), 32);
        EXPECT_FALSE(file.is_open());
        EXPECT_EQ(folder.names(), before);
    }
    // Without locks, another name is replaced all the same.
    platform::Replacement replacement;
    File file;
    EXPECT_EQ(replacement.begin(folder / "new", file), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(replacement.finish(), 0);
    // The fixture's TearDown does not restore the lock call, so the test does it itself.
    platform::posix::lock_call() = platform::posix::real_lock_call();
    EXPECT_EQ(read_file(input), "read here");
}

TEST_F(PosixFiles, ReplacementOfANewNameTakesTheUmaskWithTheOwnersWriteBit)
{
    // 0666 without 0277 leaves 0400, and the owner's write bit makes it 0600. The umask is back to
    // normal right after begin, so the expected bits are those of the mask in force during begin.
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

// A device has no old contents to protect, and renaming a file onto its name would destroy the
// device. The bytes go straight to it, and finish has nothing to move but still succeeds.
TEST_F(PosixFiles, ReplacementWritesOtherThanRegularFilesDirectly)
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
class ReplacementInterrupted : public PosixFiles, public ::testing::WithParamInterface<int> {};

TEST_P(ReplacementInterrupted, KeepsTheOldFile)
{
    const int signal = GetParam();
    const std::string output = folder / "out.geom";
    write_file(output, "old");
    // The child writes a byte here once its partial output is written, so the signal arrives
    // between begin and finish and not before.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child leaves through _exit or a signal, never by returning: it would otherwise go on
    // running tests and clean up the folder the parent still needs.
    pid_t child = ::fork();
    if (child == 0) {
        // A shell's background job starts with SIGINT ignored, which the
        // replacement rightly leaves ignored: here it is to end the process.
        ::signal(signal, SIG_DFL);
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

    // The parent must see death by this very signal. Cleaning up and then exiting normally would
    // hide the interruption from whoever started the process.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ(read_file(output), "old");
    // SIGKILL cannot be caught, so the unfinished file remains beside out.geom, two names in all.
    // The other signals leave just out.geom.
    EXPECT_EQ(folder.names().size(), signal == SIGKILL ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(PosixFiles, ReplacementInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A signal with a handler of its own may well let the process go on: the
// new file stays, and the replacement still completes.
TEST_F(PosixFiles, ReplacementLeavesAHandledSignalToItsHandler)
{
    // The type a signal handler may write portably; static, so that the lambda needs no capture.
    static volatile sig_atomic_t seen = 0;
    struct sigaction handler {}, previous {};
    handler.sa_handler = [](int) { seen = 1; };
    ::sigaction(SIGALRM, &handler, &previous);
    platform::Replacement replacement;
    File file;
    ASSERT_EQ(replacement.begin(folder / "out.geom", file), 0);
    ::raise(SIGALRM);
    // raise returns after the handler has run, so the writing and finishing from here on happen
    // after the signal.
    write_all(file, "new");
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(replacement.finish(), 0);
    ::sigaction(SIGALRM, &previous, nullptr);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(read_file(folder / "out.geom"), "new");
}

TEST_F(PosixFiles, ReplacementLeavesAnIgnoredHangupIgnored)
{
    // The state during the replacement is read with a null new action, which changes nothing. A
    // begin that installed its own handler regardless would show up there, and a process meant to
    // survive a hangup would end on one.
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

// Two files replaced together: both new, or both old when the second
// cannot take its name (here a folder put in its place meanwhile, which
// stays there).
TEST_F(PosixFiles, FilesReplacedTogetherTakeTheirNamesTogether)
{
    const std::string picture = folder / "turn.svg";
    const std::string output = folder / "out.geom";
    for (bool second_fails : {false, true}) {
        for (bool existed : {true, false}) {
            // remove_all, because a round in which the second fails leaves a folder under the
            // output's name.
            std::filesystem::remove_all(picture);
            std::filesystem::remove_all(output);
            if (existed)
                write_file(picture, "old picture");
            write_file(output, "old output");
            platform::Replacement first, second;
            File first_file, second_file;
            ASSERT_EQ(first.begin(picture, first_file), 0);
            ASSERT_EQ(second.begin(output, second_file), 0);
            write_all(first_file, "new picture");
            write_all(second_file, "new output");
            ASSERT_EQ(first_file.close(), 0);
            ASSERT_EQ(second_file.close(), 0);
            // A regular file cannot be renamed onto a folder, so the second replacement fails with
            // 5 after both files were written and closed. The first must then end up as it was.
            if (second_fails) {
                std::filesystem::remove(output);
                std::filesystem::create_directory(output);
            }
            const std::string context = "second fails " + std::to_string(second_fails) + ", existed "
                + std::to_string(existed);
            platform::Replacement* failed = nullptr;
            EXPECT_EQ(platform::Replacement::finish_together(first, second, &failed), second_fails ? 5 : 0) << context;
            EXPECT_EQ(failed, second_fails ? &second : nullptr) << context;
            // out.geom is there in all four rounds, as a file or as the folder. turn.svg is
            // missing only if it is new and the second fails, since undoing a new name means
            // removing it. Both replacements are still alive at this point, so finish_together
            // itself must have cleared away their temporary files.
            std::vector<std::string> left{"out.geom"};
            if (existed || !second_fails)
                left.push_back("turn.svg");
            EXPECT_EQ(folder.names(), left) << context;
            if (!second_fails) {
                EXPECT_EQ(read_file(picture), "new picture");
                EXPECT_EQ(read_file(output), "new output");
            } else {
                EXPECT_TRUE(std::filesystem::is_directory(output));
                if (existed) {
                    EXPECT_EQ(read_file(picture), "old picture") << context;
                }
            }
        }
    }
}

}  // namespace
