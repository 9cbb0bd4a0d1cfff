#include "platform/files.h"

#include "platform/errors.h"
#include "platform/internal/files_win32.h"
#include "platform/internal/readers.h"
#include "platform/paths.h"
#include "platform/wide_text.h"

#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <random>
#include <string>

namespace platform {

namespace {

int last_error() { return static_cast<int>(::GetLastError()); }

// One call moves at most 4 GiB - 1 bytes.
DWORD clamped(std::size_t size)
{
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

int system_read(NativeHandle handle, void* buffer, std::size_t size, std::size_t& done)
{
    DWORD n = 0;
    const BOOL read = ::ReadFile(handle, buffer, clamped(size), &n, nullptr);
    done = n;
    return read ? 0 : last_error();
}

int system_write(NativeHandle handle, const void* buffer, std::size_t size, std::size_t& done)
{
    DWORD n = 0;
    const BOOL written = ::WriteFile(handle, buffer, clamped(size), &n, nullptr);
    done = n;
    return written ? 0 : last_error();
}

int system_close(NativeHandle handle) { return ::CloseHandle(handle) ? 0 : last_error(); }

bool standard_input_forgotten = false;

bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
        && a.nFileIndexLow == b.nFileIndexLow;
}

DWORD desired_access(Access access)
{
    switch (access) {
    case Access::read: return GENERIC_READ;
    case Access::write: return GENERIC_WRITE;
    case Access::read_write: break;
    }
    return GENERIC_READ | GENERIC_WRITE;
}

int native_name(std::string_view path, Names names, std::string& native)
{
    if (names == Names::dos)
        return paths::to_native(path, native);
    native = path;
    return 0;
}

// Our own copy of a standard handle, so that closing the file leaves the
// process's handle alone. A missing stream gives a handle whose calls fail.
NativeHandle copy_of_standard(DWORD which)
{
    HANDLE standard = ::GetStdHandle(which);
    HANDLE copy = nullptr;
    if (standard == nullptr || standard == INVALID_HANDLE_VALUE
        || !::DuplicateHandle(::GetCurrentProcess(), standard, ::GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS))
        return no_handle;
    return copy;
}

}  // namespace

namespace win32 {

bool read_by_this_process(NativeHandle handle)
{
    BY_HANDLE_FILE_INFORMATION file;
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &file))
        return false;
    return readers::any([&file](NativeHandle reader) {
        BY_HANDLE_FILE_INFORMATION other;
        return ::GetFileType(reader) == FILE_TYPE_DISK && ::GetFileInformationByHandle(reader, &other)
            && same_file(file, other);
    });
}

int open_shared(std::string_view path, Names names, Access access, DWORD disposition, NativeHandle& handle)
{
    std::string native;
    if (int code = native_name(path, names, native))
        return code;
    handle = ::CreateFileW(to_wide(native).c_str(), desired_access(access), FILE_SHARE_READ, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return last_error();
    // Windows refuses write access to a read-only file even to an
    // administrator; Wine lets root have it. Refused alike on both.
    BY_HANDLE_FILE_INFORMATION file;
    if (access != Access::read && ::GetFileInformationByHandle(handle, &file)
        && (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        ::CloseHandle(handle);
        return code::access_denied;
    }
    return 0;
}

}  // namespace win32

SystemCalls real_system_calls() { return {system_read, system_write, system_close}; }

int File::read(void* buffer, std::size_t size, std::size_t& done)
{
    int code = system_calls().read(handle_, buffer, size, done);
    // The writer of a pipe has closed it: the end of the input.
    if (code == ERROR_BROKEN_PIPE) {
        done = 0;
        return 0;
    }
    return code;
}

int File::close()
{
    if (!open_)
        return code::invalid_handle;
    open_ = false;
    NativeHandle handle = handle_;
    handle_ = no_handle;
    if (handle == no_handle)
        return 0;  // a missing standard stream closes without complaint
    readers::forget(handle);
    return system_calls().close(handle);
}

// A FIFO is a POSIX thing: `fifo` changes nothing here.
int open_existing(std::string_view path, Access access, File& file, Names names, Fifo)
{
    if (file.is_open())
        file.close();
    NativeHandle handle = no_handle;
    if (path.empty()) {
        if (!standard_input_forgotten)
            handle = copy_of_standard(STD_INPUT_HANDLE);
    } else if (int code = win32::open_shared(path, names, access, OPEN_EXISTING, handle)) {
        return code;
    }
    if (handle != no_handle && access != Access::write)
        readers::remember(handle);
    file = File(handle);
    return 0;
}

int create_always(std::string_view path, Access access, File& file, Names names, Fifo)
{
    if (file.is_open())
        file.close();
    // Opened without emptying: the sharing refuses a file that another
    // handle holds before anything is lost, and the check below a file that
    // we read through a handle someone else opened.
    NativeHandle handle = no_handle;
    if (int code = win32::open_shared(path, names, access, OPEN_ALWAYS, handle))
        return code;
    int refusal = 0;
    if (win32::read_by_this_process(handle))
        refusal = code::sharing_violation;
    else if (::GetFileType(handle) == FILE_TYPE_DISK && !::SetEndOfFile(handle))
        refusal = last_error();
    if (refusal != 0) {
        ::CloseHandle(handle);
        return refusal;
    }
    if (access != Access::write)
        readers::remember(handle);
    file = File(handle);
    return 0;
}

int open_descriptor(int descriptor, File& file)
{
    if (file.is_open())
        file.close();
    NativeHandle handle = no_handle;
    if (descriptor == 1 || descriptor == 2)
        handle = copy_of_standard(descriptor == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle != no_handle && win32::read_by_this_process(handle)) {
        ::CloseHandle(handle);
        return code::sharing_violation;
    }
    file = File(handle);
    return 0;
}

int descriptor_named(std::string_view) { return -1; }

std::int64_t File::size() const
{
    LARGE_INTEGER size;
    if (!open_ || handle_ == no_handle || ::GetFileType(handle_) != FILE_TYPE_DISK || !::GetFileSizeEx(handle_, &size))
        return -1;
    return size.QuadPart;
}

// Pipes are left out here: Windows tells no identity of a pipe.
bool same_file(const File& a, const File& b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    return a.is_open() && b.is_open() && ::GetFileType(a.native_handle()) == FILE_TYPE_DISK
        && ::GetFileType(b.native_handle()) == FILE_TYPE_DISK
        && ::GetFileInformationByHandle(a.native_handle(), &first)
        && ::GetFileInformationByHandle(b.native_handle(), &second) && same_file(first, second);
}

int remove_regular_file(std::string_view path, Names names)
{
    std::string native;
    if (int code = native_name(path, names, native))
        return code;
    const std::wstring wide = to_wide(native);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return last_error();
    // A folder, a symbolic link or junction, a device: left alone. (A device
    // name such as NUL is no file to delete either; DeleteFileW refuses it.)
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return 0;
    return ::DeleteFileW(wide.c_str()) ? 0 : last_error();
}

void forget_standard_input() { standard_input_forgotten = true; }

void remember_standard_input() { standard_input_forgotten = false; }


}  // namespace platform
