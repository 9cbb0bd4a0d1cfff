#include "platform/files.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/readers.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <signal.h>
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

// Locks cannot tell this process's own handles apart, and some file systems
// have none.
bool read_by_this_process(const struct stat& file)
{
    return readers::any([&file](int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino;
    });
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

int native_name(std::string_view path, Names names, std::string& native)
{
    if (names == Names::dos)
        return paths::to_native(path, native);
    native = path;
    return 0;
}

// `create` makes a missing file and empties the file once the lock is held;
// `hold` keeps a file from other writers without changing it. Both refuse
// a regular file that cannot be locked.
enum class Opening { existing, create, hold };

// Opens, checks and locks.
int open_shared(std::string_view path, Names names, Access access, Opening how, int& fd_out)
{
    std::string native;
    if (int code = native_name(path, names, native))
        return code;
    const bool create = how == Opening::create;

    // Non-blocking only while opening: a FIFO without a peer must not hang
    // the program (its open then reads as empty, or fails for writing).
    int flags = open_flags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = create ? open_or_create(native, flags) : ::open(native.c_str(), flags);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd < 0)
        return windows_code(errno, native);  // a folder (EISDIR) is refused with 5, as on Windows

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
    else if (lock == Lock::unlocked && how != Opening::existing && S_ISREG(st.st_mode))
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
        readers::remember(fd);
    file = File(fd);
    return 0;
}

}  // namespace

SystemCalls real_system_calls() { return {system_read, system_write, system_close, system_lock}; }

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

int open_existing(std::string_view path, Access access, File& file, Names names)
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
    if (int code = open_shared(path, names, access, Opening::existing, fd))
        return code;
    if (access != Access::write)
        readers::remember(fd);
    file = File(fd);
    return 0;
}

int create_always(std::string_view path, Access access, File& file, Names names)
{
    if (file.is_open())
        file.close();
    int fd = -1;
    if (int code = open_shared(path, names, access, Opening::create, fd))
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

// ---- replacing a file

namespace {

// The last name of a chain of symlinks, which need not exist yet.
int follow_symlinks(std::string native, std::string& target)
{
    constexpr int hop_limit = 40;  // as the kernel's ELOOP
    for (int hops = 0; hops < hop_limit; ++hops) {
        struct stat st {};
        const bool found = ::lstat(native.c_str(), &st) == 0;
        if (!found && errno != ENOENT)
            return windows_code(errno, native);
        if (!found || !S_ISLNK(st.st_mode)) {
            target = std::move(native);
            return 0;
        }
        std::string link(PATH_MAX, '\0');
        ssize_t length = ::readlink(native.c_str(), link.data(), link.size());
        if (length < 0)
            return windows_code(errno, native);
        link.resize(static_cast<std::size_t>(length));
        native = link.front() == '/' ? link : parent_of(native) + "/" + link;
    }
    return code::path_not_found;
}

// An interruption removes the new file of the replacement under way. The
// variables change only while the signals are blocked.
constexpr int interruptions[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous_actions[std::size(interruptions)];
bool handled[std::size(interruptions)];
std::atomic<const char*> removed_on_interruption{nullptr};

extern "C" void remove_and_end(int signal)
{
    if (const char* path = removed_on_interruption.load())
        ::unlink(path);
    for (std::size_t i = 0; i < std::size(interruptions); ++i) {
        if (interruptions[i] == signal)
            ::sigaction(signal, &previous_actions[i], nullptr);
    }
    ::raise(signal);  // delivered as before once the handler returns
}

class InterruptionsBlocked {
public:
    InterruptionsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : interruptions)
            sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~InterruptionsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

void remove_on_interruption(const char* path)
{
    removed_on_interruption = path;
    for (std::size_t i = 0; i < std::size(interruptions); ++i) {
        ::sigaction(interruptions[i], nullptr, &previous_actions[i]);
        handled[i] = previous_actions[i].sa_handler != SIG_IGN;  // nohup stays in force
        if (handled[i]) {
            struct sigaction action {};
            action.sa_handler = remove_and_end;
            sigfillset(&action.sa_mask);
            ::sigaction(interruptions[i], &action, nullptr);
        }
    }
}

void keep_on_interruption()
{
    removed_on_interruption = nullptr;
    for (std::size_t i = 0; i < std::size(interruptions); ++i) {
        if (handled[i])
            ::sigaction(interruptions[i], &previous_actions[i], nullptr);
        handled[i] = false;
    }
}

// A new file beside `target`, named after it so that one left by a killed
// process tells where it came from: ".out.geom.Xq3vZk".
int create_beside(const std::string& target, int& fd_out, std::string& name)
{
    constexpr std::size_t kept_characters = 200;  // room for the suffix within NAME_MAX
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base.substr(0, kept_characters) + ".";
        for (int i = 0; i < 6; ++i)
            name += letters[arc4random_uniform(sizeof letters - 1)];
        // 0666 through the umask, as any new file gets it.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            fd_out = fd;
            return 0;
        }
        if (errno != EEXIST)
            return windows_code(errno, name);
    }
    return code::already_exists;
}

}  // namespace

Replacement::~Replacement() { cancel(); }

int Replacement::begin(std::string_view path, File& file)
{
    cancel();
    if (file.is_open())
        file.close();
    if (path.empty())
        return code::path_not_found;
    std::string target;
    if (int code = follow_symlinks(std::string(path), target))
        return code;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return windows_code(errno, target);
    if (exists && !S_ISREG(old.st_mode))
        return create_always(target, Access::write, file, Names::literal);

    int held_fd = -1;
    if (exists) {
        if (int code = open_shared(target, Names::literal, Access::write, Opening::hold, held_fd))
            return code;
        held_ = File(held_fd);
    }

    InterruptionsBlocked blocked;
    int fd = -1;
    std::string name;
    if (int code = create_beside(target, fd, name)) {
        held_.close();
        return code;
    }
    temporary_ = std::move(name);
    target_ = std::move(target);
    remove_on_interruption(temporary_.c_str());

    if (take_sharing_lock(fd, Access::write) != Lock::held) {
        ::close(fd);
        cancel();
        return code::sharing_violation;
    }
    if (exists) {
        // The owner where we may give it (as root), the bits in any case.
        int owner_kept = ::fchown(fd, old.st_uid, old.st_gid);
        (void)owner_kept;
        ::fchmod(fd, old.st_mode & 07777);
    } else if (struct stat made {}; ::fstat(fd, &made) == 0 && !(made.st_mode & S_IWUSR)) {
        ::fchmod(fd, (made.st_mode & 07777) | S_IWUSR);
    }
    file = File(fd);
    return 0;
}

int Replacement::finish()
{
    int code = 0;
    if (!temporary_.empty()) {
        InterruptionsBlocked blocked;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            code = windows_code(errno, target_);
            ::unlink(temporary_.c_str());
        }
        keep_on_interruption();
        temporary_.clear();
    }
    if (held_.is_open())
        held_.close();
    target_.clear();
    return code;
}

void Replacement::cancel() noexcept
{
    if (!temporary_.empty()) {
        InterruptionsBlocked blocked;
        ::unlink(temporary_.c_str());
        keep_on_interruption();
        temporary_.clear();
    }
    if (held_.is_open())
        held_.close();
    target_.clear();
}

}  // namespace platform
