/*
 * Answers path questions through the Win32 API, passing DOS paths through unchanged in both
 * directions apart from a length check. Text is widened for each system call that takes it and
 * narrowed again on the way back. No state is kept here, but the current directory these functions
 * read and change belongs to the whole process. The calls in `system` return 0 or the
 * GetLastError() code.
 */
#include "platform/paths.h"

#include "platform/internal/paths_system.h"

#include "platform/errors.h"
#include "platform/wide_text.h"

#include <windows.h>

#include <cctype>

namespace platform::paths {

// On Windows drive letters, case-insensitive names and the current
// directory are the system's own: a DOS path is the native path.

bool is_native(std::string_view) { return false; }

std::vector<Drive> drives()
{
    std::vector<Drive> table;
    const DWORD present = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for a:, so a mask of 0x0C gives "c:" and "d:".
        if (present & (1u << i)) {
            const char letter = static_cast<char>('a' + i);
            table.push_back({letter, std::string(1, letter) + ":"});
        }
    }
    return table;
}

int to_native(std::string_view path, std::string& native)
{
    // A path of exactly max_path characters still passes; on refusal `native` is left untouched.
    if (path.size() > max_path)
        return code::path_not_found;
    native = path;
    return 0;
}

std::string current_directory()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, buffer);
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed, so MAX_PATH or more means no usable text.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return from_wide({buffer, length});
}

// Windows keeps a current directory for each drive: "d:" names it.
std::string drive_current_directory(char letter)
{
    const wchar_t drive[] = {static_cast<wchar_t>(letter), L':', L'\0'};
    wchar_t buffer[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(drive, MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return std::string(1, letter) + ":\\";
    return from_wide({buffer, length});
}

namespace system {

int change_directory(const std::string& native)
{
    if (!::SetCurrentDirectoryW(to_wide(native).c_str()))
        return static_cast<int>(::GetLastError());
    return 0;
}

int make_directory(const std::string& native)
{
    if (!::CreateDirectoryW(to_wide(native).c_str(), nullptr))
        return static_cast<int>(::GetLastError());
    return 0;
}

// Hidden folders stay hidden, as in Explorer.
int list_subfolders(const std::string& native, std::vector<std::string>& names)
{
    // "c:\" gives "c:\*" and "c:\out" gives "c:\out\*", so a root gets no doubled separator.
    const std::wstring pattern = to_wide(native) + (native.ends_with('\\') ? L"*" : L"\\*");
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return static_cast<int>(::GetLastError());
    do {
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)
            && name != L"." && name != L"..")
            names.push_back(from_wide(name));
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return 0;
}

}  // namespace system

std::string to_dos(std::string_view native) { return std::string(native); }

}  // namespace platform::paths
