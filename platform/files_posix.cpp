#include "platform/files.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int system_read(int fd, void* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return windows_code(errno);
    }
}

int system_write(int fd, const void* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    for (;;) {
        ssize_t n = ::write(fd, buffer, size);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return windows_code(errno);
    }
}

// The descriptor is gone even when close reports an error; EINTR is no
// failure of the file.
int system_close(int fd)
{
    if (::close(fd) != 0 && errno != EINTR)
        return windows_code(errno);
    return 0;
}

bool standard_input_forgotten = false;

std::string parent_of(std::string_view native)
{
    auto slash = native.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(native.substr(0, slash));
}

// Shares the file for reading only: readers take a shared lock, writers an
// exclusive one; either fails at once on a conflict.
int take_sharing_lock(int fd, Access access)
{
    struct flock lock {};
    lock.l_type = access == Access::read ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    if (errno == EAGAIN || errno == EACCES)
        return code::sharing_violation;
    return 0;  // a pipe or device without lock support is not shared anyway
}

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
int open_or_create(const std::string& native, int flags)
{
    int fd = ::open(native.c_str(), flags | O_CREAT | O_EXCL, 0666);
    bool made = fd >= 0;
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

// Opens, checks and locks; `create` makes a missing file and empties the
// file once the lock is held.
int open_shared(std::string_view path, Access access, bool create, int& fd_out)
{
    std::string native;
    if (int code = paths::to_native(path, native))
        return code;

    // Non-blocking only while opening: a FIFO without a peer must not hang
    // the program (its open then reads as empty, or fails for writing).
    int flags = open_flags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = create ? open_or_create(native, flags) : ::open(native.c_str(), flags);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd < 0) {
        // A folder cannot be opened as a file on Windows either.
        struct stat st {};
        if (errno != EISDIR || ::stat(native.c_str(), &st) != 0)
            return windows_code(errno, native);
        return code::access_denied;
    }

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int code = windows_code(errno, native);
        ::close(fd);
        return code;
    }
    int refusal = 0;
    if (S_ISDIR(st.st_mode))
        refusal = code::access_denied;
    else if (access != Access::read && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        refusal = code::access_denied;  // the read-only attribute binds root too
    else
        refusal = take_sharing_lock(fd, access);
    if (refusal == 0 && create && S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd, 0) != 0)
        refusal = windows_code(errno, native);
    if (refusal != 0) {
        ::close(fd);
        return refusal;
    }
    fd_out = fd;
    return 0;
}

// A descriptor of our own for fd 0 or 1, locked like any file we open when
// it is a regular file. A missing stream gives a handle whose calls fail.
int open_standard_stream(int standard_fd, Access access, File& file)
{
    int fd = ::fcntl(standard_fd, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (int code = take_sharing_lock(fd, access)) {
            ::close(fd);
            return code;
        }
    }
    file = File(fd);
    return 0;
}

}  // namespace

SystemCalls real_system_calls() { return {system_read, system_write, system_close}; }

int windows_code(int error, std::string_view native_path)
{
    switch (error) {
    case ENOENT: {
        struct stat st {};
        bool parent_exists = !native_path.empty()
            && ::stat(parent_of(native_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    // Closing a descriptor releases its open-file-description lock with it.
    return system_calls().close(fd);
}

int open_existing(std::string_view path, Access access, File& file)
{
    if (file.is_open())
        file.close();
    if (path.empty()) {
        if (standard_input_forgotten) {
            file = File(-1);
            return 0;
        }
        return open_standard_stream(STDIN_FILENO, Access::read, file);
    }
    int fd = -1;
    if (int code = open_shared(path, access, false, fd))
        return code;
    file = File(fd);
    return 0;
}

int create_always(std::string_view path, Access access, File& file)
{
    if (file.is_open())
        file.close();
    int fd = -1;
    if (int code = open_shared(path, access, true, fd))
        return code;
    file = File(fd);
    return 0;
}

int open_standard_output(File& file)
{
    if (file.is_open())
        file.close();
    return open_standard_stream(STDOUT_FILENO, Access::write, file);
}

void forget_standard_input() { standard_input_forgotten = true; }

}  // namespace platform
