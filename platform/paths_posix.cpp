#include "platform/paths.h"

#include "platform/internal/paths_system.h"

#include "platform/errors.h"
#include "platform/internal/ascii_case.h"
#include "platform/internal/files_posix.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::paths {

namespace {

namespace fs = std::filesystem;

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool same_but_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::string wine_prefix()
{
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return prefix;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.wine";
    return {};
}

std::string without_trailing_slash(std::string path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

std::string with_slashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// The folder of drive `letter` in the table, if it is there.
bool drive_root(char letter, std::string& root)
{
    letter = ascii_lower(letter);
    for (const Drive& drive : drives()) {
        if (drive.letter == letter) {
            root = drive.root;
            return true;
        }
    }
    return false;
}

bool is_under(std::string_view folder, std::string_view root)
{
    if (root.empty())
        return !folder.empty() && folder[0] == '/';
    return folder.substr(0, root.size()) == root
        && (folder.size() == root.size() || folder[root.size()] == '/');
}

// The names between separators; empty ones (a doubled separator) drop out.
void split_names(std::string_view path, std::vector<std::string_view>& names)
{
    for (std::size_t at = 0; at < path.size();) {
        std::size_t end = at;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        if (end > at)
            names.push_back(path.substr(at, end - at));
        at = end + 1;
    }
}

// Windows takes "." and ".." away by their text, and ".." stops at the root.
std::vector<std::string_view> without_dots(const std::vector<std::string_view>& names)
{
    std::vector<std::string_view> kept;
    for (std::string_view name : names) {
        if (name == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (name != ".") {
            kept.push_back(name);
        }
    }
    return kept;
}

// The entry of `folder` that differs from `name` only in case, the first in
// byte order when several do; empty when there is none.
std::string entry_differing_in_case(const std::string& folder, std::string_view name)
{
    std::string found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (same_but_case(candidate, name) && (found.empty() || candidate < found))
            found = candidate;
    }
    ::closedir(dir);
    return found;
}

// `names` below `base` (a folder: "" for "/", or for a relative path the
// current folder), each spelled as on disk. The exact spelling costs one
// lstat; only a missing name reads its folder. From the first name found in
// no spelling on, the rest are used as typed: there is nothing to look in.
std::string spelled_as_on_disk(const std::string& base, bool relative, const std::vector<std::string_view>& names)
{
    auto child = [relative](const std::string& folder, std::string_view name) {
        return folder.empty() && relative ? std::string(name) : folder + '/' + std::string(name);
    };
    std::string typed = base;
    for (std::string_view name : names)
        typed = child(typed, name);
    struct stat st {};
    if (names.empty() || ::lstat(typed.c_str(), &st) == 0)
        return typed;

    std::string path = base;
    bool looking = true;
    for (std::string_view name : names) {
        std::string next = child(path, name);
        if (looking && ::lstat(next.c_str(), &st) != 0) {
            looking = false;
            if (errno == ENOENT) {
                const std::string folder = path.empty() ? (relative ? "." : "/") : path;
                if (std::string found = entry_differing_in_case(folder, name); !found.empty()) {
                    next = child(path, found);
                    looking = true;
                }
            }
        }
        path = std::move(next);
    }
    return path;
}

std::string native_on_drive(const std::string& root, const std::vector<std::string_view>& names, bool trailing)
{
    if (names.empty())
        return root + '/';
    std::string native = spelled_as_on_disk(root, false, names);
    if (trailing)
        native += '/';
    return native;
}

}  // namespace

bool is_native(std::string_view path) { return !path.empty() && path[0] == '/'; }

std::vector<Drive> drives()
{
    std::vector<Drive> table;
    std::string prefix = wine_prefix();
    std::error_code error;
    fs::path devices = fs::path(prefix) / "dosdevices";
    if (!prefix.empty() && fs::is_directory(devices, error)) {
        for (const auto& entry : fs::directory_iterator(devices, error)) {
            std::string name = entry.path().filename().string();
            if (name.size() != 2 || !drive_letter(name))
                continue;
            fs::path target = fs::canonical(entry.path(), error);
            if (error || !fs::is_directory(target, error))
                continue;
            table.push_back({drive_letter(name), without_trailing_slash(target.string())});
        }
        std::sort(table.begin(), table.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
        return table;
    }
    table.push_back({'c', ""});
    return table;
}

int to_native(std::string_view path, std::string& native)
{
    if (path.size() > max_path)
        return code::path_not_found;
    // A native path (a file dialog's, or one typed as such) names exactly
    // what it says: on Linux a backslash is a character of a name, and
    // "res\1.geom" is one file, never 1.geom in res.
    if (path.empty() || is_native(path)) {
        native = path;
        return 0;
    }

    std::string on_current_drive;  // "\zun95" on the current directory's drive
    if (path[0] == '\\') {
        const std::string here = current_directory();
        if (!drive_letter(here)) {
            native = with_slashes(path);
            return 0;
        }
        on_current_drive = here.substr(0, 2) + std::string(path);
        path = on_current_drive;
    }

    const bool trailing = is_separator(path.back());
    std::vector<std::string_view> names;
    const char letter = drive_letter(path);
    if (!letter) {
        split_names(path, names);
        native = spelled_as_on_disk({}, true, names);
        if (trailing)
            native += '/';
        return 0;
    }

    std::string root;
    if (!drive_root(letter, root))
        return code::path_not_found;
    const std::string_view rest = path.substr(2);
    std::string start;  // "c:zun95" goes on from the drive's current directory
    if (rest.empty() || !is_separator(rest[0])) {
        start = drive_current_directory(letter);
        split_names(std::string_view(start).substr(2), names);
    }
    split_names(rest, names);
    native = native_on_drive(root, without_dots(names), trailing);
    return 0;
}

std::string to_dos(std::string_view native)
{
    const Drive* best = nullptr;
    std::vector<Drive> table = drives();
    for (const Drive& drive : table) {
        if (is_under(native, drive.root) && (!best || drive.root.size() > best->root.size()))
            best = &drive;
    }
    if (!best)
        return std::string(native);
    std::string rest(native.substr(best->root.size()));
    while (rest.size() > 1 && rest.back() == '/')
        rest.pop_back();
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (rest.empty() || rest[0] != '\\')
        rest.insert(rest.begin(), '\\');
    return std::string(1, best->letter) + ":" + rest;
}

std::string current_directory()
{
    std::error_code error;
    fs::path here = fs::current_path(error);
    if (error)
        return {};
    return to_dos(here.string());
}

std::string drive_current_directory(char letter)
{
    letter = ascii_lower(letter);
    std::string here = current_directory();
    if (drive_letter(here) == letter)
        return here;
    return {letter, ':', '\\'};
}

namespace system {

int change_directory(const std::string& native)
{
    if (::chdir(native.c_str()) != 0)
        return windows_code(errno, native);
    return 0;
}

// A new directory is writable by its owner whatever the umask.
int make_directory(const std::string& native)
{
    if (::mkdir(native.c_str(), 0777) != 0)
        return windows_code(errno, native);
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR);
    return 0;
}

// Dot folders are Unix's hidden ones and stay hidden.
int list_subfolders(const std::string& native, std::vector<std::string>& names)
{
    DIR* dir = ::opendir(native.c_str());
    if (!dir)
        return windows_code(errno, native);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st {};
        const std::string child = native + (native.back() == '/' ? "" : "/") + entry->d_name;
        if (::stat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return 0;
}

}  // namespace system

}  // namespace platform::paths
