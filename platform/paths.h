#pragma once
// DOS paths and drive letters on POSIX, the way Wine gives them meaning.
//
// A backslash separates like a slash. "c:\zun95" names the folder zun95 of
// drive C:. Drives come from <prefix>/dosdevices/<letter>: (a symlink to a
// folder), prefix $WINEPREFIX or else ~/.wine; without such a prefix the only
// drive is c:, the filesystem root. A path without a drive letter is a POSIX
// path, relative to the current folder when relative.
//
//   to_native("c:\\zun95\\xyz")  -> "<drive c root>/zun95/xyz"
//   to_native("a\\b")            -> "a/b"
//   current_directory()          -> "c:\\zun95", or "c:\\" at a drive root

#include <string>
#include <string_view>
#include <vector>

namespace platform::paths {

// Longer paths are refused (code 3), never cut: a cut path could name
// another file.
inline constexpr std::size_t max_path = 259;

struct Drive {
    char letter;       // lower case
    std::string root;  // native folder, without trailing slash ("" for /)
};

// The drive table, read anew on every call, sorted by letter.
std::vector<Drive> drives();

// 0 and the native path, or a Windows code: 3 for a missing drive or a path
// over max_path characters.
int to_native(std::string_view path, std::string& native);

// The process's current directory in DOS form: the drive whose root is the
// longest prefix of the real folder. Outside every drive, the POSIX path.
std::string current_directory();

// Both take DOS or POSIX paths and return 0 or a Windows code (183 when the
// directory exists already).
int set_current_directory(std::string_view path);
int make_directory(std::string_view path);

// A native absolute path in DOS form, by the same longest-prefix rule.
std::string to_dos(std::string_view native);

}  // namespace platform::paths
