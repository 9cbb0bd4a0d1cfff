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
#include <string_view>
#ifndef _WIN32
#include <sys/types.h>
#endif

namespace platform {

#ifdef _WIN32
using NativeHandle = void*;  // a HANDLE
inline constexpr NativeHandle no_handle = nullptr;
#else
using NativeHandle = int;  // a descriptor
inline constexpr NativeHandle no_handle = -1;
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

    // Takes ownership of an open handle; no_handle gives one whose every
    // call fails with code 6.
    explicit File(NativeHandle handle) : handle_(handle), open_(true) {}

private:

    NativeHandle handle_ = no_handle;
    bool open_ = false;
};

// Opens an existing file. The empty path opens the process's standard input
// (read access only); without one, the open succeeds and every read fails.
int open_existing(std::string_view path, Access access, File& file);

// Creates a file or empties an existing one. The lock is taken before the
// file is truncated, so a file held by another handle is never emptied.
// A file without any write permission bit counts as read-only (code 5),
// also for root, as the read-only attribute does on Windows. A file it makes
// is writable by its owner whatever the umask.
int create_always(std::string_view path, Access access, File& file);

// The process's standard output, for writing. Like the standard input, it
// is shared for reading only when it is a regular file, so a pipeline can
// never write the file it reads; it is never emptied.
int open_standard_output(File& file);

// A window program has no standard input: after this call the empty path
// opens a handle whose every read fails with code 6.
void forget_standard_input();

#ifndef _WIN32
// errno of a failed call on `native_path` as a Windows error code.
int windows_code(int error, std::string_view native_path = {});
#endif

// The system calls beneath File, replaceable so that tests can inject a
// failed read, a short write or a full disk on either system. Each returns
// 0 or a Windows error code; `done` is what one call moved.
struct SystemCalls {
    int (*read)(NativeHandle handle, void* buffer, std::size_t size, std::size_t& done);
    int (*write)(NativeHandle handle, const void* buffer, std::size_t size, std::size_t& done);
    int (*close)(NativeHandle handle);
};
SystemCalls& system_calls();
SystemCalls real_system_calls();

}  // namespace platform
