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
#ifndef _WIN32
#include <sys/types.h>
#endif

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

private:

    NativeHandle handle_ = no_handle;
    bool open_ = false;
};

// How a path names its file. DOS names (the windows, the installer) go
// through paths::to_native: drive letters, a backslash as separator, at most
// 259 characters. Literal names (the command line) are native names used as
// they are: on POSIX a backslash is an ordinary character of a name.
enum class Names { dos, literal };

// Opens an existing file. The empty path opens the process's standard input
// (read access only); without one, the open succeeds and every read fails.
int open_existing(std::string_view path, Access access, File& file, Names names = Names::dos);

// Creates a file or empties an existing one. The lock is taken before the
// file is truncated, so a file held by another handle is never emptied.
// A file without any write permission bit counts as read-only (code 5),
// also for root, as the read-only attribute does on Windows. A file it makes
// is writable by its owner whatever the umask. Where locks fail (no lock
// support, a descriptor opened write-only), two rules still keep a file
// whole: a file that this process holds with read access (the standard
// input included) is refused with 32 before anything is emptied, and so is
// a regular file that cannot be locked. Every handle with write access, the
// standard output's too, is checked against those readers.
int create_always(std::string_view path, Access access, File& file, Names names = Names::dos);

// The process's standard output, for writing. Like the standard input, it
// is shared for reading only when it is a regular file, so a pipeline can
// never write the file it reads; it is never emptied.
int open_standard_output(File& file);

// A file written anew beside the one it replaces, which keeps its contents
// until the new ones are complete. Literal names; one at a time per process.
//
//   Replacement replacement;
//   File file;
//   if (int code = replacement.begin("out.geom", file)) ...  // nothing changed
//   ... write, file.close() ...
//   replacement.finish();  // out.geom now holds the new contents, or the old
//
// While a replacement is under way, an interruption that ends the process
// (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break, closing the
// console) removes the new file first. A signal the process ignores (nohup)
// stays ignored.
class Replacement {
public:
    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();  // cancels what is not finished

    // Refuses `path` as create_always would (32: a file this process reads,
    // another handle holds, or that cannot be locked; 5: read-only, a folder;
    // 3: no such folder) and changes nothing then. A symlink is followed to
    // the file it names. For a regular file or a new name, `file` is a new
    // empty file in the same folder, for writing and shared for reading only,
    // with the permission bits (and, where allowed, the owner) of the file it
    // replaces, or for a new name the umask's plus the owner's write bit (on
    // Windows: its attributes and access list, or the folder's for a new
    // name); the file it replaces stays held, so no other handle writes it
    // meanwhile. Anything else (a FIFO, a device) is opened as create_always
    // opens it and written directly.
    int begin(std::string_view path, File& file);

    // With `file` closed: the new file takes the name in one step (rename;
    // on Windows MoveFileExW with MOVEFILE_REPLACE_EXISTING after releasing
    // the old file). On failure the new file is removed and the old one
    // kept. Nothing to do for a file written directly.
    int finish();

    // Removes the new file; the old one keeps its contents. Close `file`
    // first. (An interruption removes the new file while it is open: on
    // Windows it is opened with FILE_SHARE_DELETE for that.)
    void cancel() noexcept;

private:
    NativeName target_;     // after symlinks
    NativeName temporary_;  // "" when written directly
    File held_;
};

// Removes the file `path` names when it is a regular file; a FIFO, a
// device, a folder or a symlink is left alone. 0, or a Windows code.
int remove_regular_file(std::string_view path, Names names = Names::dos);

// A window program has no standard input: after this call the empty path
// opens a handle whose every read fails with code 6.
void forget_standard_input();

#ifndef _WIN32
// errno of a failed call on `native_path` as a Windows error code.
int windows_code(int error, std::string_view native_path = {});
#endif

// The system calls beneath File, replaceable so that tests can inject a
// failed read, a short write, a full disk or, on POSIX, a failing lock.
// The file calls return 0 or a Windows error code on either system; `done`
// is what one call moved.
struct SystemCalls {
    int (*read)(NativeHandle handle, void* buffer, std::size_t size, std::size_t& done);
    int (*write)(NativeHandle handle, const void* buffer, std::size_t size, std::size_t& done);
    int (*close)(NativeHandle handle);
#ifndef _WIN32
    int (*lock)(int fd, bool exclusive);  // F_OFD_SETLK, never waiting; -1 and errno
#endif
};
SystemCalls& system_calls();
SystemCalls real_system_calls();

}  // namespace platform
