/*
 * Calls that reach the file system first translate their path to a native one, then pass it to the
 * per-system layer and return its Windows code, 0 for success. The string functions never touch
 * the disk: a leading drive letter decides between backslash and slash as separator. No state is
 * kept between calls.
 */
#include "platform/paths.h"

#include "platform/errors.h"
#include "platform/internal/ascii_case.h"
#include "platform/internal/paths_system.h"

#include <algorithm>

namespace platform::paths {

namespace {

char separator_of(std::string_view path) { return drive_letter(path) ? '\\' : '/'; }

// What every call on a path does first.
int native_for_call(std::string_view path, std::string& native)
{
    if (int code = to_native(path, native))
        return code;
    // An empty path translates without error, but the system layer takes only non-empty ones.
    return native.empty() ? code::path_not_found : 0;
}

bool before_ignoring_case(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return ascii_lower(x) < ascii_lower(y); });
}

}  // namespace

int set_current_directory(std::string_view path)
{
    std::string native;
    if (int code = native_for_call(path, native))
        return code;
    return system::change_directory(native);
}

int make_directory(std::string_view path)
{
    std::string native;
    if (int code = native_for_call(path, native))
        return code;
    return system::make_directory(native);
}

int subfolders(std::string_view path, std::vector<std::string>& names)
{
    std::string native;
    if (int code = native_for_call(path, native))
        return code;
    // A path refused above leaves the caller's names untouched; past this point they are lost.
    names.clear();
    if (int code = system::list_subfolders(native, names))
        return code;
    std::sort(names.begin(), names.end(), before_ignoring_case);
    return 0;
}

char drive_letter(std::string_view path)
{
    if (path.size() < 2 || path[1] != ':')
        return 0;
    // Bit 0x20 turns 'C' (0x43) into 'c' (0x63); '1' stays 0x31 and fails the range check.
    const char lower = static_cast<char>(path[0] | 0x20);  // ASCII only, whatever the locale
    return lower >= 'a' && lower <= 'z' ? lower : 0;
}

std::vector<std::string> steps_from_root(std::string_view directory)
{
    const char separator = separator_of(directory);
    const std::size_t root_size = drive_letter(directory) ? 3 : 1;
    std::vector<std::string> steps{std::string(directory.substr(0, root_size))};
    // "c:" is one short of three characters and gains its backslash; an empty path becomes "/".
    if (steps[0].size() < root_size)
        steps[0] += separator;
    for (std::size_t at = root_size; at < directory.size();) {
        std::size_t end = directory.find(separator, at);
        if (end == std::string_view::npos)
            end = directory.size();
        // Each step is a whole prefix: "c:\a\b" gives "c:\a" at end 4, then itself. A doubled or
        // trailing separator adds none.
        if (end > at)
            steps.emplace_back(directory.substr(0, end));
        at = end + 1;
    }
    return steps;
}

std::string join(std::string_view folder, std::string_view name)
{
    const char separator = separator_of(folder);
    std::string path(folder);
    if (path.empty() || path.back() != separator)
        path += separator;
    path += name;
    return path;
}

std::string last_name(std::string_view path)
{
    const std::size_t at = path.find_last_of(separator_of(path));
    // A path ending in its separator comes back whole, "c:\a\" as well as "c:\".
    return std::string(at == std::string_view::npos || at + 1 == path.size() ? path : path.substr(at + 1));
}

}  // namespace platform::paths
