#include "platform/files.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/readers.h"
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

int open_existing(std::string_view path, Access access, File& file, Names names)
{
    if (file.is_open())
        file.close();
    NativeHandle handle = no_handle;
    if (path.empty()) {
        if (!standard_input_forgotten)
            handle = copy_of_standard(STD_INPUT_HANDLE);
    } else if (int code = open_shared(path, names, access, OPEN_EXISTING, handle)) {
        return code;
    }
    if (handle != no_handle && access != Access::write)
        readers::remember(handle);
    file = File(handle);
    return 0;
}

int create_always(std::string_view path, Access access, File& file, Names names)
{
    if (file.is_open())
        file.close();
    // Opened without emptying: the sharing refuses a file that another
    // handle holds before anything is lost, and the check below a file that
    // we read through a handle someone else opened.
    NativeHandle handle = no_handle;
    if (int code = open_shared(path, names, access, OPEN_ALWAYS, handle))
        return code;
    int refusal = 0;
    if (read_by_this_process(handle))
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

int open_standard_output(File& file)
{
    if (file.is_open())
        file.close();
    NativeHandle handle = copy_of_standard(STD_OUTPUT_HANDLE);
    if (handle != no_handle && read_by_this_process(handle)) {
        ::CloseHandle(handle);
        return code::sharing_violation;
    }
    file = File(handle);
    return 0;
}

std::int64_t File::size() const
{
    LARGE_INTEGER size;
    if (!open_ || handle_ == no_handle || ::GetFileType(handle_) != FILE_TYPE_DISK || !::GetFileSizeEx(handle_, &size))
        return -1;
    return size.QuadPart;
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

// ---- replacing a file

namespace {

// Ctrl-C, Ctrl-Break and closing the console end the process. While a
// replacement is under way the handler removes the new file and ends the
// process itself, with the status Windows gives an interrupted program
// (Wine's default handler would report success), at once, as the default
// action of a signal does on POSIX. The name changes only under the mutex,
// so the handler never removes a file that has just taken the old one's place.
std::mutex interruption_mutex;
std::wstring removed_on_interruption;  // empty when none
std::once_flag handler_installed;

BOOL WINAPI remove_on_interruption(DWORD)
{
    std::lock_guard guard(interruption_mutex);
    if (removed_on_interruption.empty())
        return FALSE;  // the default handler decides
    ::DeleteFileW(removed_on_interruption.c_str());
    ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

// The name a held file has after links, so that a link stays a link and
// its target is replaced; the name as given where the system cannot say.
std::wstring final_name(HANDLE held, const std::wstring& given)
{
    const DWORD size = ::GetFinalPathNameByHandleW(held, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0)
        return given;
    std::wstring name(size, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(held, name.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size)
        return given;
    name.resize(length);
    return name;
}

// What the new file takes over from the one it replaces, as the permission
// bits are kept on POSIX: the attributes a user sets (read-only is refused
// before) and the access list.
constexpr DWORD kept_attributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

void copy_access_list(HANDLE from, HANDLE to)
{
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (list && ::GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        // Inherited entries come from the folder again; it is the same one.
        const SECURITY_INFORMATION which = DACL_SECURITY_INFORMATION
            | (control & SE_DACL_PROTECTED ? PROTECTED_DACL_SECURITY_INFORMATION
                                           : UNPROTECTED_DACL_SECURITY_INFORMATION);
        ::SetSecurityInfo(to, SE_FILE_OBJECT, which, nullptr, nullptr, list, nullptr);
    }
    ::LocalFree(descriptor);
}

// A new file beside `target`, named after it so that one left by a killed
// process tells where it came from: ".out.geom.Xq3vZk". Shared for reading
// and for deletion, so that an interruption can remove it while it is open.
int create_beside(const std::wstring& target, DWORD attributes, HANDLE& handle, std::wstring& name)
{
    constexpr std::size_t kept_characters = 200;
    const std::size_t separator = target.find_last_of(L"\\/:");
    const std::wstring folder = separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    const std::wstring base = target.substr(separator == std::wstring::npos ? 0 : separator + 1);
    static const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, std::size(letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + L"." + base.substr(0, kept_characters) + L".";
        for (int i = 0; i < 6; ++i)
            name += letters[pick(random)];
        handle = ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, CREATE_NEW, attributes, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return 0;
        const int code = last_error();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
            return code;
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

    // Holding the old file refuses it as create_always would; a new name
    // has nothing to hold.
    NativeHandle held = no_handle;
    std::wstring target = to_wide(path);
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (int code = open_shared(path, Names::literal, Access::write, OPEN_EXISTING, held)) {
        if (code != ERROR_FILE_NOT_FOUND)
            return code;
        held = no_handle;
    } else if (::GetFileType(held) != FILE_TYPE_DISK) {
        file = File(held);  // a device or a pipe: written directly
        return 0;
    } else if (read_by_this_process(held)) {
        ::CloseHandle(held);
        return code::sharing_violation;
    } else {
        held_ = File(held);
        target = final_name(held, target);
        BY_HANDLE_FILE_INFORMATION old;
        if (::GetFileInformationByHandle(held, &old) && (old.dwFileAttributes & kept_attributes))
            attributes = old.dwFileAttributes & kept_attributes;
    }

    std::lock_guard guard(interruption_mutex);
    std::call_once(handler_installed, [] { ::SetConsoleCtrlHandler(remove_on_interruption, TRUE); });
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring name;
    if (int code = create_beside(target, attributes, handle, name)) {
        held_.close();
        return code;
    }
    if (held_.is_open())
        copy_access_list(held, handle);
    temporary_ = name;
    target_ = std::move(target);
    removed_on_interruption = std::move(name);
    file = File(handle);
    return 0;
}

int Replacement::finish()
{
    int code = 0;
    if (!temporary_.empty()) {
        held_.close();  // the old file cannot be replaced while we hold it
        std::lock_guard guard(interruption_mutex);
        if (!::MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            code = last_error();
            ::DeleteFileW(temporary_.c_str());
        }
        removed_on_interruption.clear();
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
        std::lock_guard guard(interruption_mutex);
        ::DeleteFileW(temporary_.c_str());
        removed_on_interruption.clear();
        temporary_.clear();
    }
    if (held_.is_open())
        held_.close();
    target_.clear();
}

}  // namespace platform
