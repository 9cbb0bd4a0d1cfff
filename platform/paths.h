#pragma once
// DOS paths and drive letters on POSIX, the way Wine gives them meaning.
//
// A backslash separates like a slash. "c:\zun95" names the folder zun95 of
// drive C:, "c:zun95" the folder zun95 in the current directory of drive C:
// and "\zun95" the one at the root of the current directory's drive. Drives
// come from <prefix>/dosdevices/<letter>: (a symlink to a folder), prefix
// $WINEPREFIX or else ~/.wine; without such a prefix the only drive is c:,
// the filesystem root.
//
// Names compare without regard to case, as on Windows: each name is looked
// up in its folder, an exact match first, else the first entry in byte order
// that differs only in (ASCII) case; a name not found is used as typed, so
// that it is created so. A relative path is taken from the current folder
// the same way. A path that starts with a slash is native: it is used as it
// is, names and all, a backslash being a character of a name.
//
//   to_native("c:\\zun95\\xyz")       -> "<drive c root>/zun95/xyz"
//   to_native("C:\\WINDOWS\\FONTS\\x") -> "<drive c root>/windows/Fonts/x"
//   to_native("a\\b")                  -> "a/b"
//   to_native("/tmp/res\\1.geom")      -> "/tmp/res\\1.geom" (one name in /tmp)
//   current_directory()                -> "c:\\zun95", or "c:\\" at a drive root
//
// Where a function is plain string work, or the same steps around a system
// call, it lives in paths.cpp and serves every build; the rest is per system
// (paths_posix.cpp, paths_win32.cpp).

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

// Whether the DOS rules pass `path` by: on POSIX a path that starts with "/"
// is native, used exactly as given; on Windows every path is a DOS path.
bool is_native(std::string_view path);

// The drive table, read anew on every call, sorted by letter.
std::vector<Drive> drives();

// 0 and the native path, or a Windows code: 3 for a missing drive or a path
// over max_path characters. "." and ".." of a path with a drive letter are
// taken away by their text, never above the drive's root, as Windows does.
int to_native(std::string_view path, std::string& native);

// The process's current directory in DOS form: the drive whose root is the
// longest prefix of the real folder. Outside every drive, the POSIX path.
std::string current_directory();

// Where "d:name" starts: the process's current directory when it lies on
// drive d:, else that drive's root ("d:\"). Either case of the letter.
std::string drive_current_directory(char letter);

// These take DOS or POSIX paths and return 0 or a Windows code (183 when
// the directory exists already).
int set_current_directory(std::string_view path);
// A new directory is writable by its owner whatever the umask: Windows
// knows no directory that refuses new files.
int make_directory(std::string_view path);
// The names of the folders in a folder, as a directory list shows them:
// sorted without regard to (ASCII) case, hidden ones left out (on POSIX
// the dot folders).
int subfolders(std::string_view path, std::vector<std::string>& names);

// A native absolute path in DOS form, by the same longest-prefix rule.
std::string to_dos(std::string_view native);

// --- plain string work (paths.cpp) ------------------------------------------

// The lower-case drive letter that `path` starts with, or 0.
//   "C:\zun95" -> 'c', "c:" -> 'c', "zun95" -> 0, "/tmp" -> 0
char drive_letter(std::string_view path);

// A directory path and every folder above it, from its root down; DOS paths
// split at backslashes, POSIX ones (outside every drive) at slashes.
//   "c:\zun95\xyz" -> {"c:\", "c:\zun95", "c:\zun95\xyz"}
//   "c:\"          -> {"c:\"}
//   "/tmp/x"       -> {"/", "/tmp", "/tmp/x"}
std::vector<std::string> steps_from_root(std::string_view directory);

// A name inside a folder, with one separator between.
//   ("c:\", "zun95") -> "c:\zun95", ("c:\zun95", "xyz") -> "c:\zun95\xyz"
//   ("/", "tmp") -> "/tmp"
std::string join(std::string_view folder, std::string_view name);

// The last name of a path; a root is its own name.
//   "c:\zun95\xyz" -> "xyz", "c:\" -> "c:\", "/tmp" -> "tmp"
std::string last_name(std::string_view path);

}  // namespace platform::paths
