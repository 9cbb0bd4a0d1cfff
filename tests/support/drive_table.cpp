/*
 * Builds a directory tree in a fresh temporary folder and points WINEPREFIX at it; the destructor
 * undoes both. The variable and the current folder belong to the whole process, so objects whose
 * lives overlap must end in reverse order of creation.
 */
#include "tests/support/drive_table.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

DriveTable::DriveTable()
{
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    std::string name = (fs::temp_directory_path() / "wine-prefix-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("mkdtemp failed");
    prefix_ = fs::canonical(name);

    fs::create_directory(prefix_ / "dosdevices");
    const fs::path c = add_drive('c');
    fs::create_directory_symlink("/", prefix_ / "dosdevices" / "z:");
    for (const char* folder : {"windows/Fonts", "windows/system32", "windows/temp", "Program Files", "ProgramData",
                               "users/Public/Documents"})
        fs::create_directories(c / folder);
    const char* user = std::getenv("USER");
    const fs::path home = c / "users" / (user && *user ? user : "user");
    for (const char* folder : {"Desktop", "Documents", "Temp"})
        fs::create_directories(home / folder);

    // Stays empty when the variable was unset, which the destructor must tell from set but blank.
    if (const char* old = std::getenv("WINEPREFIX"))
        old_prefix_ = old;
    ::setenv("WINEPREFIX", prefix_.c_str(), 1);
    old_directory_ = fs::current_path();
}

DriveTable::~DriveTable()
{
    std::error_code error;
    fs::current_path(old_directory_, error);
    if (old_prefix_)
        ::setenv("WINEPREFIX", old_prefix_->c_str(), 1);
    else
        ::unsetenv("WINEPREFIX");
    // Tests make folders read-only; an unprivileged run must still clean up.
    for (auto it = fs::recursive_directory_iterator(prefix_, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // is_directory follows links, so without the symlink test z: would change the permissions
        // of /. Increment enters a folder only after this has made it readable.
        if (!it->is_symlink(error) && it->is_directory(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(prefix_, error);
}

fs::path DriveTable::drive(char letter) const { return prefix_ / ("drive_" + std::string(1, letter)); }

fs::path DriveTable::add_drive(char letter)
{
    const fs::path folder = drive(letter);
    fs::create_directories(folder);
    // Throws if the letter is already in the table; dosdevices must exist by now.
    fs::create_directory_symlink(fs::path("..") / folder.filename(),
                                 prefix_ / "dosdevices" / (std::string(1, letter) + ":"));
    return folder;
}

}  // namespace testing_support
