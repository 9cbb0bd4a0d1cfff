/*
 * Supplies the POSIX calls from which a replacement is built. examine() must come first: it
 * follows symlinks, then either opens a target that is not a regular file directly, or records the
 * folder handle, the name in it and the held old file. create_temporary() and the later renames,
 * links and removals work relative to that handle, so they stay in the same folder even if its
 * path changes meanwhile. Failures become codes made from errno, with already_exists and
 * no_exchange kept apart because the callers choose their next step by them.
 */
#include "platform/replacement.h"

#include "platform/errors.h"
#include "platform/internal/files_posix.h"
#include "platform/interruptions.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A file mounted on a name of its own (a bind mount) cannot be renamed over.
bool is_mount_point(int folder, const std::string& native)
{
    struct statx file {}, parent {};
    if (::statx(AT_FDCWD, native.c_str(), 0, STATX_MNT_ID, &file) != 0
        || ::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &parent) != 0)
        return false;
    // The mount ids count only when the kernel filled in both, as stx_mask tells; otherwise the
    // device numbers are compared.
    if (file.stx_mask & parent.stx_mask & STATX_MNT_ID)
        return file.stx_mnt_id != parent.stx_mnt_id;
    return file.stx_dev_major != parent.stx_dev_major || file.stx_dev_minor != parent.stx_dev_minor;
}

// What stands at the name now, just before the new file takes it: a folder
// or anything else put there meanwhile stays where it is, under its name.
int replaceable(int folder, const std::string& name)
{
    struct stat st {};
    // A free name is fine, hence 0 for ENOENT. Without following links, a symlink put here
    // meanwhile counts as not regular and is refused.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : windows_code(errno);
    return S_ISREG(st.st_mode) ? 0 : code::access_denied;
}

}  // namespace

int Replacement::examine(std::string_view path, File& direct)
{
    std::string target;
    if (int code = posix::follow_symlinks(std::string(path), target))
        return code;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return windows_code(errno, target);
    // With `direct` open, begin() makes no temporary file, so finish() has nothing to rename.
    if (exists && !S_ISREG(old.st_mode))
        return create_always(target, Access::write, direct, Names::literal, Fifo::wait_for_peer);

    // "/tmp/out.geom" splits into "/tmp/" for messages and "out.geom" as the target; a plain
    // "out.geom" leaves the folder part empty.
    const std::size_t slash = target.find_last_of('/');
    target_ = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (target_.empty())
        return code::path_not_found;
    shown_folder_ = target.substr(0, target.size() - target_.size());
    // Both names are taken relative to the folder, so that the new one's
    // longer name never makes a path too long.
    const int folder = ::open(posix::parent_of(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return windows_code(errno, target);
    // folder_ owns the descriptor from here on, so on the error returns below begin() closes it
    // through cancel().
    folder_ = File(folder);

    if (exists) {
        if (is_mount_point(folder, target))
            return code::sharing_violation;
        int held = -1;
        if (int code = posix::open_shared(target, Access::write, posix::Opening::hold, Fifo::at_once, held))
            return code;
        held_ = File(held);
        replacing_ = true;
    }
    return 0;
}

int Replacement::create_temporary(File& file)
{
    // No interruption may fall between creating the file and registering its name, or the file
    // would be left behind.
    InterruptionsHeld held;
    const int folder = folder_.native_handle();
    // 0666 through the umask, as any new file gets it.
    const int fd = ::openat(folder, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return errno == EEXIST ? code::already_exists : windows_code(errno);
    int refusal = 0;
    if (!remove_on_interruption(folder, temporary_.c_str()))
        refusal = code::too_many_open_files;
    else if (posix::Lock lock = posix::take_sharing_lock(fd, Access::write);
             lock == posix::Lock::conflict || lock == posix::Lock::failed)
        refusal = code::sharing_violation;
    // begin() clears temporary_ after a failure, so cancel() could not remove this file later; it
    // has to go here, before its name is unregistered.
    if (refusal != 0) {
        ::close(fd);
        ::unlinkat(folder, temporary_.c_str(), 0);
        keep_on_interruption(temporary_.c_str());
        return refusal;
    }

    // The owner is set before the bits because a change of owner can clear the set-user-ID and
    // set-group-ID bits. For a new name under umask 0222, the file is made with 0444 and then
    // becomes 0644.
    struct stat old {};
    if (held_.is_open() && ::fstat(held_.native_handle(), &old) == 0) {
        // The owner where we may give it (as root), the bits in any case.
        const int owner_kept = ::fchown(fd, old.st_uid, old.st_gid);
        (void)owner_kept;
        ::fchmod(fd, old.st_mode & 07777);
    } else if (struct stat made {}; ::fstat(fd, &made) == 0 && !(made.st_mode & S_IWUSR)) {
        ::fchmod(fd, (made.st_mode & 07777) | S_IWUSR);
    }
    file = File(fd);
    return 0;
}

void Replacement::forget_on_interruption(const NativeName& name) noexcept { keep_on_interruption(name.c_str()); }

int Replacement::replaceable() noexcept { return platform::replaceable(folder_.native_handle(), target_); }

void Replacement::release_old() noexcept {}  // a rename takes no heed of it

int Replacement::rename_over(const NativeName& from, const NativeName& to) noexcept
{
    const int folder = folder_.native_handle();
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : windows_code(errno);
}

int Replacement::exchange(const NativeName& a, const NativeName& b) noexcept
{
    const int folder = folder_.native_handle();
    if (::renameat2(folder, a.c_str(), folder, b.c_str(), RENAME_EXCHANGE) == 0)
        return 0;
    // EINVAL is how a file system without exchange answers, ENOSYS a kernel without the call; both
    // send swap() on to move_aside_and_in().
    return errno == EINVAL || errno == ENOSYS ? no_exchange : windows_code(errno);
}

int Replacement::link(const NativeName& existing, const NativeName& name) noexcept
{
    const int folder = folder_.native_handle();
    if (::linkat(folder, existing.c_str(), folder, name.c_str(), 0) == 0)
        return 0;
    // new_name() tries another name on already_exists and gives up on any other code.
    return errno == EEXIST ? code::already_exists : windows_code(errno);
}

int Replacement::make_empty(const NativeName& name) noexcept
{
    // O_EXCL proves that the name was free, so the old file can then be renamed over this empty
    // one without destroying anything.
    const int fd = ::openat(folder_.native_handle(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? code::already_exists : windows_code(errno);
    ::close(fd);
    return 0;
}

int Replacement::remove_name(const NativeName& name) noexcept
{
    return ::unlinkat(folder_.native_handle(), name.c_str(), 0) == 0 ? 0 : windows_code(errno);
}

std::string Replacement::shown(const NativeName& name) const { return shown_folder_ + name; }

bool Replacement::one_file(std::string_view a, std::string_view b)
{
    std::string first, second;
    if (posix::follow_symlinks(std::string(a), first) != 0 || posix::follow_symlinks(std::string(b), second) != 0)
        return false;
    struct stat st_a {}, st_b {};
    // Two existing files are one when device and inode agree, which also covers hard links.
    if (::stat(first.c_str(), &st_a) == 0 && ::stat(second.c_str(), &st_b) == 0)
        return st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
    // A new name: the same name in the same folder.
    const auto base = [](const std::string& native) { return native.substr(native.find_last_of('/') + 1); };
    // For a name without a slash, npos + 1 wraps to 0 and the whole name is compared. st_a and
    // st_b now describe the parent folders, both of which must exist.
    return base(first) == base(second) && ::stat(posix::parent_of(first).c_str(), &st_a) == 0
        && ::stat(posix::parent_of(second).c_str(), &st_b) == 0 && st_a.st_dev == st_b.st_dev
        && st_a.st_ino == st_b.st_ino;
}

}  // namespace platform
