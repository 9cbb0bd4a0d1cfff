#include "platform/paths.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::paths {

namespace {

namespace fs = std::filesystem;

bool names_drive(std::string_view path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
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
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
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

}  // namespace

std::vector<Drive> drives()
{
    std::vector<Drive> table;
    std::string prefix = wine_prefix();
    std::error_code error;
    fs::path devices = fs::path(prefix) / "dosdevices";
    if (!prefix.empty() && fs::is_directory(devices, error)) {
        for (const auto& entry : fs::directory_iterator(devices, error)) {
            std::string name = entry.path().filename().string();
            if (name.size() != 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0])))
                continue;
            fs::path target = fs::canonical(entry.path(), error);
            if (error || !fs::is_directory(target, error))
                continue;
            table.push_back({static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))),
                             without_trailing_slash(target.string())});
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
    if (!names_drive(path)) {
        native = with_slashes(path);
        return 0;
    }
    std::string root;
    if (!drive_root(path[0], root))
        return code::path_not_found;
    std::string rest = with_slashes(path.substr(2));
    if (rest.empty() || rest[0] != '/')
        rest.insert(rest.begin(), '/');
    native = root + rest;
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

int set_current_directory(std::string_view path)
{
    std::string native;
    if (int code = to_native(path, native))
        return code;
    if (native.empty())
        return code::path_not_found;
    if (::chdir(native.c_str()) != 0)
        return windows_code(errno, native);
    return 0;
}

int make_directory(std::string_view path)
{
    std::string native;
    if (int code = to_native(path, native))
        return code;
    if (native.empty())
        return code::path_not_found;
    if (::mkdir(native.c_str(), 0777) != 0)
        return windows_code(errno, native);
    return 0;
}

}  // namespace platform::paths
