#include "platform/replacement.h"

#include "platform/errors.h"
#include "platform/internal/files_win32.h"
#include "platform/interruptions.h"
#include "platform/wide_text.h"

#include <windows.h>
#include <aclapi.h>

#include <string>

namespace platform {

namespace {

int last_error() { return static_cast<int>(::GetLastError()); }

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

}  // namespace

int Replacement::examine(std::string_view path, File& direct)
{
    // Holding the old file refuses it as create_always would; a new name
    // has nothing to hold.
    NativeHandle held = no_handle;
    std::wstring target = to_wide(path);
    if (int code = win32::open_shared(path, Names::literal, Access::write, OPEN_EXISTING, held)) {
        if (code != ERROR_FILE_NOT_FOUND)
            return code;
    } else if (::GetFileType(held) != FILE_TYPE_DISK) {
        direct = File(held);  // a device or a pipe: written directly
        return 0;
    } else if (win32::read_by_this_process(held)) {
        ::CloseHandle(held);
        return code::sharing_violation;
    } else {
        held_ = File(held);
        replacing_ = true;
        target = final_name(held, target);
    }
    const std::size_t separator = target.find_last_of(L"\\/:");
    folder_name_ = separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    target_ = target.substr(folder_name_.size());
    return target_.empty() ? code::path_not_found : 0;
}

// Shared for reading and for deletion, so that an interruption can remove
// the new file while it is open.
int Replacement::create_temporary(File& file)
{
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    BY_HANDLE_FILE_INFORMATION old;
    if (held_.is_open() && ::GetFileInformationByHandle(held_.native_handle(), &old)
        && (old.dwFileAttributes & kept_attributes))
        attributes = old.dwFileAttributes & kept_attributes;

    InterruptionsHeld held;
    const std::wstring name = folder_name_ + temporary_;
    HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int code = last_error();
        return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ? code::already_exists : code;
    }
    if (held_.is_open())
        copy_access_list(held_.native_handle(), handle);
    remove_on_interruption(name);
    file = File(handle);
    return 0;
}

void Replacement::forget_on_interruption(const NativeName& name) noexcept
{
    try {
        keep_on_interruption(folder_name_ + name);
    } catch (...) {
    }
}

int Replacement::replaceable() noexcept { return 0; }  // MoveFileExW replaces no folder

void Replacement::release_old() noexcept
{
    held_.close();  // the old file cannot be renamed or linked while we hold it
}

int Replacement::rename_over(const NativeName& from, const NativeName& to) noexcept
{
    try {
        if (::MoveFileExW((folder_name_ + from).c_str(), (folder_name_ + to).c_str(), MOVEFILE_REPLACE_EXISTING))
            return 0;
        return last_error();
    } catch (...) {
        return code::io_device;
    }
}

// Windows exchanges no names.
int Replacement::exchange(const NativeName&, const NativeName&) noexcept { return no_exchange; }

int Replacement::link(const NativeName& existing, const NativeName& name) noexcept
{
    try {
        if (::CreateHardLinkW((folder_name_ + name).c_str(), (folder_name_ + existing).c_str(), nullptr))
            return 0;
        const int code = last_error();
        return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ? code::already_exists : code;
    } catch (...) {
        return code::io_device;
    }
}

int Replacement::make_empty(const NativeName& name) noexcept
{
    try {
        HANDLE handle = ::CreateFileW((folder_name_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const int code = last_error();
            return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ? code::already_exists : code;
        }
        ::CloseHandle(handle);
        return 0;
    } catch (...) {
        return code::io_device;
    }
}

int Replacement::remove_name(const NativeName& name) noexcept
{
    try {
        return ::DeleteFileW((folder_name_ + name).c_str()) ? 0 : last_error();
    } catch (...) {
        return code::io_device;
    }
}

// Without the prefix of a final name: "\\?\C:\out\.out.geom.Xq3vZk" -> "C:\out\.out.geom.Xq3vZk".
std::string Replacement::shown(const NativeName& name) const
{
    std::wstring path = folder_name_ + name;
    if (path.starts_with(L"\\\\?\\UNC\\"))
        path.replace(0, 8, L"\\\\");
    else if (path.starts_with(L"\\\\?\\"))
        path.erase(0, 4);
    return from_wide(path);
}

bool Replacement::one_file(std::string_view a, std::string_view b)
{
    const auto full = [](std::string_view name) {
        const std::wstring wide = to_wide(name);
        const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        std::wstring path(size, L'\0');
        const DWORD length = ::GetFullPathNameW(wide.c_str(), size, path.data(), nullptr);
        path.resize(length < size ? length : 0);
        return path;
    };
    const std::wstring first = full(a);
    const std::wstring second = full(b);
    return !first.empty() && ::CompareStringOrdinal(first.c_str(), -1, second.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace platform
