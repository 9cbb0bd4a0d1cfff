#include "platform/files.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

ssize_t system_read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t system_write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int system_close(int fd) { return ::close(fd); }

int system_lock(int fd, bool exclusive)
{
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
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
// exclusive one; either fails at once on a conflict. Any other failure (no
// lock support, a descriptor opened write-only) is `unlocked`.
enum class Lock { held, conflict, unlocked };

Lock take_sharing_lock(int fd, Access access)
{
    if (system_calls().lock(fd, access != Access::read) == 0)
        return Lock::held;
    if (errno == EAGAIN || errno == EACCES)
        return Lock::conflict;
    return Lock::unlocked;
}

// The descriptors of every handle we hold with read access, the standard
// input included once it is opened. Locks cannot tell our own handles
// apart when locking fails, so a create compares with these first.
std::mutex readers_mutex;
std::vector<int> readers;

void remember_reader(int fd)
{
    std::lock_guard guard(readers_mutex);
    readers.push_back(fd);
}

void forget_reader(int fd)
{
    std::lock_guard guard(readers_mutex);
    auto found = std::find(readers.begin(), readers.end(), fd);
    if (found != readers.end())
        readers.erase(found);
}

bool read_by_this_process(const struct stat& file)
{
    std::lock_guard guard(readers_mutex);
    for (int fd : readers) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            return true;
    }
    return false;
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
    if (create)
        flags |= O_CREAT;
    int fd = ::open(native.c_str(), flags, 0666);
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
    else if (access != Access::read && read_by_this_process(st))
        refusal = code::sharing_violation;  // never write what we are reading
    else if (Lock lock = take_sharing_lock(fd, access); lock == Lock::conflict)
        refusal = code::sharing_violation;
    else if (lock == Lock::unlocked && create && S_ISREG(st.st_mode))
        refusal = code::sharing_violation;  // unshared, it must not be emptied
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
        bool refused = access != Access::read && read_by_this_process(st);
        if (refused || take_sharing_lock(fd, access) == Lock::conflict) {
            ::close(fd);
            return code::sharing_violation;
        }
    }
    if (fd >= 0 && access != Access::write)
        remember_reader(fd);
    file = File(fd);
    return 0;
}

}  // namespace

SystemCalls real_system_calls() { return {system_read, system_write, system_close, system_lock}; }

SystemCalls& system_calls()
{
    static SystemCalls calls = real_system_calls();
    return calls;
}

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

File::File(File&& other) noexcept
    : fd_(other.fd_), open_(other.open_)
{
    other.fd_ = -1;
    other.open_ = false;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (open_)
            close();
        fd_ = other.fd_;
        open_ = other.open_;
        other.fd_ = -1;
        other.open_ = false;
    }
    return *this;
}

File::~File()
{
    if (open_)
        close();
}

int File::read(void* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    for (;;) {
        ssize_t n = system_calls().read(fd_, buffer, size);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return windows_code(errno);
    }
}

int File::write(const void* buffer, std::size_t size, std::size_t& done)
{
    // Linux reports a full disk as a short write first and the error only on
    // the next call; Windows fails the write. Carrying on with the rest gives
    // the Windows answer. A call that accepts nothing ends it short.
    const char* bytes = static_cast<const char*>(buffer);
    done = 0;
    while (done < size) {
        ssize_t n = system_calls().write(fd_, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return windows_code(errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (size == 0 && system_calls().write(fd_, bytes, 0) < 0)
        return windows_code(errno);
    return 0;
}

int File::close()
{
    if (!open_)
        return code::invalid_handle;
    open_ = false;
    int fd = fd_;
    fd_ = -1;
    if (fd < 0)
        return 0;  // a missing standard input closes without complaint
    forget_reader(fd);
    // Closing a descriptor releases its open-file-description lock with it.
    if (system_calls().close(fd) != 0 && errno != EINTR)
        return windows_code(errno);
    return 0;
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
    if (access != Access::write)
        remember_reader(fd);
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
