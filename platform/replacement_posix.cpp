#include "platform/replacement.h"

#include "platform/errors.h"
#include "platform/files_posix.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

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
        native = link.front() == '/' ? link : posix::parent_of(native) + "/" + link;
    }
    return code::path_not_found;
}

// A file mounted on a name of its own (a bind mount) cannot be renamed over.
bool is_mount_point(int folder, const std::string& native)
{
    struct statx file {}, parent {};
    if (::statx(AT_FDCWD, native.c_str(), 0, STATX_MNT_ID, &file) != 0
        || ::statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &parent) != 0)
        return false;
    if (file.stx_mask & parent.stx_mask & STATX_MNT_ID)
        return file.stx_mnt_id != parent.stx_mnt_id;
    return file.stx_dev_major != parent.stx_dev_major || file.stx_dev_minor != parent.stx_dev_minor;
}

// ---- interruptions

// Every signal whose default action ends the process and that can be caught.
const std::vector<int>& ending_signals()
{
    static const std::vector<int> signals = [] {
        std::vector<int> list{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGSYS};
#ifdef SIGSTKFLT
        list.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        list.push_back(SIGPWR);
#endif
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            list.push_back(signal);
        return list;
    }();
    return signals;
}

const sigset_t& ending_signal_set()
{
    static const sigset_t set = [] {
        sigset_t s;
        sigemptyset(&s);
        for (int signal : ending_signals())
            sigaddset(&s, signal);
        return s;
    }();
    return set;
}

// The new files an interruption removes. A slot changes, and the handlers
// come and go, only while the ending signals are blocked in this thread;
// other threads of ours keep them blocked for good.
struct Slot {
    std::atomic<int> folder{-1};
    std::atomic<const char*> name{nullptr};
};
constexpr int slot_count = 8;
Slot slots[slot_count];
int slots_in_use = 0;
struct sigaction previous_actions[NSIG];
bool handled[NSIG];

extern "C" void remove_and_end(int signal)
{
    for (Slot& slot : slots) {
        if (const char* name = slot.name.load())
            ::unlinkat(slot.folder.load(), name, 0);
    }
    ::sigaction(signal, &previous_actions[signal], nullptr);
    ::raise(signal);  // delivered by its previous action once the handler returns
}

class SignalsBlocked {
public:
    SignalsBlocked() { ::pthread_sigmask(SIG_BLOCK, &ending_signal_set(), &previous_); }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

void take_over_signals()
{
    for (int signal : ending_signals()) {
        struct sigaction& previous = previous_actions[signal];
        ::sigaction(signal, nullptr, &previous);
        // Only a signal that would end the process now is taken over: one
        // ignored from the start (nohup) stays ignored, and one with a handler
        // of its own (a test harness's alarm) stays with it, since the
        // process may well go on after it.
        handled[signal] = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
        if (handled[signal]) {
            struct sigaction action {};
            action.sa_handler = remove_and_end;
            action.sa_mask = ending_signal_set();
            ::sigaction(signal, &action, nullptr);
        }
    }
}

void give_back_signals()
{
    for (int signal : ending_signals()) {
        if (handled[signal])
            ::sigaction(signal, &previous_actions[signal], nullptr);
        handled[signal] = false;
    }
}

// With the signals blocked.
bool remove_on_interruption(int folder, const char* name)
{
    for (Slot& slot : slots) {
        if (slot.name.load() == nullptr) {
            slot.folder = folder;
            slot.name = name;
            if (slots_in_use++ == 0)
                take_over_signals();
            return true;
        }
    }
    return false;
}

// With the signals blocked.
void keep_on_interruption(const char* name)
{
    for (Slot& slot : slots) {
        if (slot.name.load() == name) {
            slot.name = nullptr;
            slot.folder = -1;
            if (--slots_in_use == 0)
                give_back_signals();
        }
    }
}

}  // namespace

std::thread thread_without_interruptions(std::function<void()> work)
{
    SignalsBlocked blocked;  // the new thread starts with this thread's mask
    return std::thread(std::move(work));
}

int Replacement::examine(std::string_view path, File& direct)
{
    std::string target;
    if (int code = follow_symlinks(std::string(path), target))
        return code;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return windows_code(errno, target);
    if (exists && !S_ISREG(old.st_mode))
        return create_always(target, Access::write, direct, Names::literal, Fifo::wait_for_peer);

    const std::size_t slash = target.find_last_of('/');
    target_ = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (target_.empty())
        return code::path_not_found;
    // Both names are taken relative to the folder, so that the new one's
    // longer name never makes a path too long.
    const int folder = ::open(posix::parent_of(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return windows_code(errno, target);
    folder_ = File(folder);

    if (exists) {
        if (is_mount_point(folder, target))
            return code::sharing_violation;
        int held = -1;
        if (int code = posix::open_shared(target, Access::write, posix::Opening::hold, Fifo::at_once, held))
            return code;
        held_ = File(held);
    }
    return 0;
}

int Replacement::create_temporary(File& file)
{
    SignalsBlocked blocked;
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
    if (refusal != 0) {
        ::close(fd);
        ::unlinkat(folder, temporary_.c_str(), 0);
        keep_on_interruption(temporary_.c_str());
        return refusal;
    }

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

int Replacement::move_into_place() noexcept
{
    SignalsBlocked blocked;
    const int folder = folder_.native_handle();
    int code = 0;
    if (::renameat(folder, temporary_.c_str(), folder, target_.c_str()) != 0) {
        code = windows_code(errno);
        ::unlinkat(folder, temporary_.c_str(), 0);
    }
    keep_on_interruption(temporary_.c_str());
    return code;
}

int Replacement::exchange_into_place(Undo& undo) noexcept
{
    SignalsBlocked blocked;
    const int folder = folder_.native_handle();
    undo = Undo::nothing;
    int code = 0;
    if (!held_.is_open()) {
        if (::renameat(folder, temporary_.c_str(), folder, target_.c_str()) == 0)
            undo = Undo::remove_target;
        else
            code = windows_code(errno);
    } else if (::renameat2(folder, temporary_.c_str(), folder, target_.c_str(), RENAME_EXCHANGE) == 0) {
        undo = Undo::swap_back;
    } else if (errno != EINVAL && errno != ENOSYS) {
        code = windows_code(errno);
    } else if (::renameat(folder, temporary_.c_str(), folder, target_.c_str()) != 0) {
        code = windows_code(errno);  // no exchange here: the old file goes
    }
    if (code != 0)
        ::unlinkat(folder, temporary_.c_str(), 0);
    // Whatever lies at the new file's name now is no longer ours to remove
    // on an interruption.
    keep_on_interruption(temporary_.c_str());
    return code;
}

void Replacement::swap_back() noexcept
{
    const int folder = folder_.native_handle();
    ::renameat2(folder, temporary_.c_str(), folder, target_.c_str(), RENAME_EXCHANGE);
}

void Replacement::remove_target() noexcept { ::unlinkat(folder_.native_handle(), target_.c_str(), 0); }

bool Replacement::one_file(std::string_view a, std::string_view b)
{
    std::string first, second;
    if (follow_symlinks(std::string(a), first) != 0 || follow_symlinks(std::string(b), second) != 0)
        return false;
    struct stat st_a {}, st_b {};
    if (::stat(first.c_str(), &st_a) == 0 && ::stat(second.c_str(), &st_b) == 0)
        return st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
    // A new name: the same name in the same folder.
    const auto base = [](const std::string& native) { return native.substr(native.find_last_of('/') + 1); };
    return base(first) == base(second) && ::stat(posix::parent_of(first).c_str(), &st_a) == 0
        && ::stat(posix::parent_of(second).c_str(), &st_b) == 0 && st_a.st_dev == st_b.st_dev
        && st_a.st_ino == st_b.st_ino;
}

void Replacement::remove_temporary() noexcept
{
    SignalsBlocked blocked;
    ::unlinkat(folder_.native_handle(), temporary_.c_str(), 0);
    keep_on_interruption(temporary_.c_str());
}

}  // namespace platform
