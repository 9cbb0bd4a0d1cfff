#include "platform/files.h"

#include "platform/errors.h"
#include "platform/internal/files_posix.h"
#include "platform/internal/readers.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One read or write; a call that a signal interrupted before it moved
// anything is made again.
template <class Call>
int transfer(Call call, std::size_t& done)
{
    done = 0;
    for (;;) {
        const ssize_t n = call();
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return windows_code(errno);
    }
}

int system_read(int fd, void* buffer, std::size_t size, std::size_t& done)
{
    return transfer([&] { return ::read(fd, buffer, size); }, done);
}

int system_write(int fd, const void* buffer, std::size_t size, std::size_t& done)
{
    return transfer([&] { return ::write(fd, buffer, size); }, done);
}

// The descriptor is gone even when close reports an error; EINTR is no
// failure of the file.
int system_close(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        return windows_code(errno);
    return 0;
}

int system_lock(int fd, bool exclusive)
{
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

bool standard_input_forgotten = false;

int open_flags(Access access)
{
    switch (access) {
    case Access::read: return O_RDONLY;
    case Access::write: return O_WRONLY;
    case Access::read_write: break;
    }
    return O_RDWR;
}

// A file we make is writable by its owner whatever the umask: a file
// without write bits stands for the read-only attribute, which on Windows
// only a user sets. An existing file keeps its bits.
int open_or_create(const std::string& native, int flags, bool& made)
{
    int fd = ::open(native.c_str(), flags | O_CREAT | O_EXCL, 0666);
    made = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(native.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {  // a dangling symlink: made through it
            fd = ::open(native.c_str(), flags | O_CREAT, 0666);
            made = fd >= 0;
        }
    }
    struct stat st {};
    if (made && ::fstat(fd, &st) == 0 && !(st.st_mode & S_IWUSR))
        ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
    return fd;
}

// Removes what a refused create made, through a symlink too.
void remove_made(const std::string& native)
{
    char* real = ::realpath(native.c_str(), nullptr);
    ::unlink(real ? real : native.c_str());
    std::free(real);
}

int native_name(std::string_view path, Names names, std::string& native)
{
    if (names == Names::dos)
        return paths::to_native(path, native);
    native = path;
    return 0;
}

// A descriptor of our own for `descriptor`, checked and locked like any
// file we open when it is a regular file. A closed one gives a handle whose
// calls fail.
int open_own_descriptor(int descriptor, Access access, File& file)
{
    int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        int refusal = 0;
        if (access != Access::read && S_ISREG(st.st_mode) && posix::read_by_this_process(st))
            refusal = code::sharing_violation;
        else if (access != Access::read && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
            refusal = code::access_denied;
        else if (S_ISREG(st.st_mode) && posix::take_sharing_lock(fd, access) == posix::Lock::conflict)
            refusal = code::sharing_violation;
        if (refusal != 0) {
            ::close(fd);
            return refusal;
        }
    }
    if (fd >= 0 && access != Access::write)
        readers::remember(fd);
    file = File(fd);
    return 0;
}

// The number of a name in this process's own descriptor folder
// (/proc/<pid>/fd, or a thread's /proc/<pid>/task/<tid>/fd), or -1.
int descriptor_in_own_folder(const std::string& native)
{
    const std::size_t slash = native.find_last_of('/');
    const std::string_view number = std::string_view(native).substr(slash == std::string::npos ? 0 : slash + 1);
    if (number.empty() || number.size() > 9
        || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    char* real = ::realpath(posix::parent_of(native).c_str(), nullptr);
    if (!real)
        return -1;
    const std::string folder = real;
    std::free(real);
    const std::string own = "/proc/" + std::to_string(::getpid());
    const bool own_folder = folder == own + "/fd"
        || (folder.starts_with(own + "/task/") && folder.ends_with("/fd")
            && folder.find('/', own.size() + 6) == folder.size() - 3);
    return own_folder ? std::stoi(std::string(number)) : -1;
}

}  // namespace

namespace posix {

LockCall& lock_call()
{
    static LockCall call = system_lock;
    return call;
}

LockCall real_lock_call() { return system_lock; }

std::string parent_of(std::string_view native)
{
    auto slash = native.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(native.substr(0, slash));
}

int follow_symlinks(std::string native, std::string& last, const std::function<bool(const std::string&)>& stop_at)
{
    constexpr int hop_limit = 40;  // as the kernel's ELOOP
    for (int hops = 0; hops < hop_limit; ++hops) {
        if (stop_at && stop_at(native)) {
            last = std::move(native);
            return 0;
        }
        struct stat st {};
        const bool found = ::lstat(native.c_str(), &st) == 0;
        if (!found && errno != ENOENT)
            return windows_code(errno, native);
        if (!found || !S_ISLNK(st.st_mode)) {
            last = std::move(native);
            return 0;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(native.c_str(), link.data(), link.size());
        if (length < 0)
            return windows_code(errno, native);
        if (length == 0)
            return code::path_not_found;
        link.resize(static_cast<std::size_t>(length));
        native = link.front() == '/' ? link : parent_of(native) + "/" + link;
    }
    return code::path_not_found;
}

Lock take_sharing_lock(int fd, Access access)
{
    if (lock_call()(fd, access != Access::read) == 0)
        return Lock::held;
    switch (errno) {
    case EAGAIN:
    case EACCES: return Lock::conflict;
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS: return Lock::unsupported;
    default: return Lock::failed;
    }
}

// Locks cannot tell this process's own handles apart, and some file systems
// have none.
bool read_by_this_process(const struct stat& file)
{
    return readers::any([&file](int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino;
    });
}

int open_shared(const std::string& native, Access access, Opening how, Fifo fifo, int& fd_out)
{
    const bool create = how == Opening::create;

    // Without waiting, a FIFO without a peer reads as empty, or fails for
    // writing; either way the open returns at once.
    const int waiting = fifo == Fifo::at_once ? O_NONBLOCK : 0;
    int flags = open_flags(access) | O_CLOEXEC | O_NOCTTY | waiting;
    bool made = false;
    int fd = create ? open_or_create(native, flags, made) : ::open(native.c_str(), flags);
    if (fd >= 0 && waiting)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd < 0)
        return windows_code(errno, native);  // a folder (EISDIR) is refused with 5, as on Windows

    struct stat st {};
    int refusal = 0;
    if (::fstat(fd, &st) != 0)
        refusal = windows_code(errno, native);
    else if (S_ISDIR(st.st_mode))
        refusal = code::access_denied;
    else if (access != Access::read && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        refusal = code::access_denied;  // the read-only attribute binds root too
    else if (access != Access::read && read_by_this_process(st))
        refusal = code::sharing_violation;  // never write what we are reading
    // Only files are shared: a device or a FIFO is everyone's at once, and
    // a lock on /dev/null would hold up every other program writing there.
    else if (Lock lock = S_ISREG(st.st_mode) ? take_sharing_lock(fd, access) : Lock::held; lock == Lock::conflict)
        refusal = code::sharing_violation;
    else if (lock == Lock::failed && how != Opening::existing)
        refusal = code::sharing_violation;  // unshared, it must not be emptied
    if (refusal == 0 && create && S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd, 0) != 0)
        refusal = windows_code(errno, native);
    if (refusal != 0) {
        ::close(fd);
        if (made)
            remove_made(native);
        return refusal;
    }
    fd_out = fd;
    return 0;
}

}  // namespace posix

SystemCalls real_system_calls() { return {system_read, system_write, system_close}; }

int windows_code(int error, std::string_view native_path)
{
    switch (error) {
    case ENOENT: {
        struct stat st {};
        bool parent_exists = !native_path.empty()
            && ::stat(posix::parent_of(native_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        return parent_exists ? code::file_not_found : code::path_not_found;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return code::path_not_found;
    case EMFILE:
    case ENFILE: return code::too_many_open_files;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return code::access_denied;
    case EBADF: return code::invalid_handle;
    case EAGAIN:
    case ETXTBSY:
    case EBUSY: return code::sharing_violation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return code::disk_full;
    case EEXIST: return code::already_exists;
    default: return code::io_device;
    }
}

int File::read(void* buffer, std::size_t size, std::size_t& done)
{
    return system_calls().read(handle_, buffer, size, done);
}

int File::close()
{
    if (!open_)
        return code::invalid_handle;
    open_ = false;
    int fd = handle_;
    handle_ = -1;
    if (fd < 0)
        return 0;  // a missing standard input closes without complaint
    readers::forget(fd);
    // Closing a descriptor releases its open-file-description lock with it.
    return system_calls().close(fd);
}

std::int64_t File::size() const
{
    struct stat st {};
    if (!open_ || ::fstat(handle_, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

int open_existing(std::string_view path, Access access, File& file, Names names, Fifo fifo)
{
    if (file.is_open())
        file.close();
    if (path.empty()) {
        if (standard_input_forgotten) {
            file = File(-1);
            return 0;
        }
        return open_own_descriptor(STDIN_FILENO, Access::read, file);
    }
    std::string native;
    if (int code = native_name(path, names, native))
        return code;
    int fd = -1;
    if (int code = posix::open_shared(native, access, posix::Opening::existing, fifo, fd))
        return code;
    if (access != Access::write)
        readers::remember(fd);
    file = File(fd);
    return 0;
}

int create_always(std::string_view path, Access access, File& file, Names names, Fifo fifo)
{
    if (file.is_open())
        file.close();
    std::string native;
    if (int code = native_name(path, names, native))
        return code;
    int fd = -1;
    if (int code = posix::open_shared(native, access, posix::Opening::create, fifo, fd))
        return code;
    file = File(fd);
    return 0;
}

int open_descriptor(int descriptor, File& file)
{
    if (file.is_open())
        file.close();
    return open_own_descriptor(descriptor, Access::write, file);
}

int descriptor_named(std::string_view path)
{
    int descriptor = -1;
    std::string last;
    posix::follow_symlinks(std::string(path), last, [&](const std::string& name) {
        descriptor = descriptor_in_own_folder(name);
        return descriptor >= 0;
    });
    return descriptor;
}

bool same_file(const File& a, const File& b)
{
    struct stat first {}, second {};
    if (!a.is_open() || !b.is_open() || ::fstat(a.native_handle(), &first) != 0
        || ::fstat(b.native_handle(), &second) != 0)
        return false;
    return !S_ISCHR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int remove_regular_file(std::string_view path, Names names)
{
    std::string native;
    if (int code = native_name(path, names, native))
        return code;
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0)
        return windows_code(errno, native);
    if (S_ISREG(st.st_mode) && ::unlink(native.c_str()) != 0)
        return windows_code(errno, native);
    return 0;
}

void forget_standard_input() { standard_input_forgotten = true; }

void remember_standard_input() { standard_input_forgotten = false; }


}  // namespace platform
