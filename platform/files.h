#pragma once
// Files with Windows semantics.
//
// Every file is shared with others for reading only, so readers coexist and
// any writer conflicts with every other handle (code 32). On Windows that is
// the sharing mode of CreateFileW (files_win32.cpp); on POSIX a handle with
// read access takes a shared open-file-description lock, a handle with write
// access an exclusive one (files_posix.cpp). Every function returns 0 on
// success or a Windows error code; nothing here throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
using NativeHandle = void*;  // a HANDLE
inline constexpr NativeHandle no_handle = nullptr;
using NativeName = std::wstring;  // as the wide calls take it
#else
using NativeHandle = int;  // a descriptor
inline constexpr NativeHandle no_handle = -1;
using NativeName = std::string;
#endif

enum class Access { read, write, read_write };

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();  // releases the file silently if it is still open

    bool is_open() const noexcept { return open_; }

    // `done` is what moved. A read is one system call; a write goes on
    // until everything is written, a call fails (a full disk: 112), or a
    // call accepts nothing (a short write without an error).
    int read(void* buffer, std::size_t size, std::size_t& done);
    int write(const void* buffer, std::size_t size, std::size_t& done);
    int close();

    // The size of a regular file; -1 for anything else (a pipe, a terminal,
    // a device), whose size is not known before it ends.
    std::int64_t size() const;

    // Takes ownership of an open handle; no_handle gives one whose every
    // call fails with code 6.
    explicit File(NativeHandle handle) : handle_(handle), open_(true) {}
    NativeHandle native_handle() const noexcept { return handle_; }

private:

    NativeHandle handle_ = no_handle;
    bool open_ = false;
};

// How a path names its file. DOS names (the windows, the installer) go
// through paths::to_native: drive letters, a backslash as separator, at most
// 259 characters; a full native path ("/...") among them is used as it is.
// Literal names (the command line) are native names used as they are: on
// POSIX a backslash is an ordinary character of a name.
enum class Names { dos, literal };

// Whether opening a FIFO waits for its other end, as cat does, or returns
// at once, so that a window's run stays cancellable: a FIFO without a
// writer then reads as empty, and one without a reader cannot be written.
enum class Fifo { at_once, wait_for_peer };

// Opens an existing file. The empty path opens the process's standard input
// (read access only); without one, the open succeeds and every read fails.
int open_existing(std::string_view path, Access access, File& file, Names names = Names::dos,
                  Fifo fifo = Fifo::at_once);

// Creates a file or empties an existing one. The lock is taken before the
// file is truncated, so a file held by another handle is never emptied.
// A file without any write permission bit counts as read-only (code 5),
// also for root, as the read-only attribute does on Windows. A file it makes
// is writable by its owner whatever the umask. Locks cannot see this
// process's own handles, and some file systems have none: a file that this
// process holds with read access (the standard input included) is refused
// with 32 before anything is emptied, and every handle with write access,
// a descriptor's too, is checked against those readers. Where the file
// system has no locks at all the file is written unlocked; any other lock
// failure refuses a regular file with 32. A refused create removes a file
// that it made itself.
int create_always(std::string_view path, Access access, File& file, Names names = Names::dos,
                  Fifo fifo = Fifo::at_once);

// An open descriptor of this process (1 for the standard output), written
// where it stands: at its offset, in its append mode, never reopened or
// emptied. Refused with 32 when it is a file this process reads (by any
// handle, the standard input included) or that another handle holds, with
// 5 when it is open for reading only. A descriptor that is not open gives a
// handle whose every call fails with code 6. On Windows 1 and 2 are the
// standard output and error, and nothing else is a descriptor.
int open_descriptor(int descriptor, File& file);

// The descriptor of this process that `path` names, through symlinks, as
// /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N do; -1 for any other
// name (always on Windows). Opening such a name would open the file anew,
// at its start and without its append mode.
int descriptor_named(std::string_view path);

// Whether two handles reach one file, by whatever route (two names, two
// descriptors of one open file), where writes through both would mix: a
// regular file or a pipe, not a terminal or another device.
bool same_file(const File& a, const File& b);

// Removes the file `path` names when it is a regular file; a FIFO, a
// device, a folder or a symlink is left alone. 0, or a Windows code.
int remove_regular_file(std::string_view path, Names names = Names::dos);

// A window program has no standard input: after this call the empty path
// opens a handle whose every read fails with code 6.
void forget_standard_input();
// Undoes forget_standard_input, for tests that restore what they change.
void remember_standard_input();

// The system calls beneath File, replaceable so that tests can inject a
// failed read, a short write or a full disk. They return 0 or a Windows
// error code on either system; `done` is what one call moved.
struct SystemCalls {
    int (*read)(NativeHandle handle, void* buffer, std::size_t size, std::size_t& done);
    int (*write)(NativeHandle handle, const void* buffer, std::size_t size, std::size_t& done);
    int (*close)(NativeHandle handle);
};
SystemCalls& system_calls();
SystemCalls real_system_calls();

}  // namespace platform
