#pragma once
// A temporary Wine prefix laid out as wineboot lays one out, selected through
// WINEPREFIX while the object lives:
//
//   dosdevices/c: -> ../drive_c   (a relative symlink, as wineboot makes it)
//   dosdevices/z: -> /
//   drive_c/windows/Fonts         (capital F), windows/system32, windows/temp
//   drive_c/Program Files, drive_c/ProgramData
//   drive_c/users/<user>/Desktop, Documents, Temp; drive_c/users/Public
//
// At the end it restores WINEPREFIX and the current folder and removes the
// prefix, read-only folders included, never following a symlink out of it.

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

class DriveTable {
public:
    DriveTable();
    ~DriveTable();
    DriveTable(const DriveTable&) = delete;
    DriveTable& operator=(const DriveTable&) = delete;

    const std::filesystem::path& prefix() const { return prefix_; }
    // The folder of a drive made here: <prefix>/drive_<letter>.
    std::filesystem::path drive(char letter) const;
    std::filesystem::path fonts() const { return drive('c') / "windows" / "Fonts"; }
    // Makes drive_<letter> and enters it in the table, as c: is.
    std::filesystem::path add_drive(char letter);

private:
    std::filesystem::path prefix_;
    std::optional<std::string> old_prefix_;
    std::filesystem::path old_directory_;
};

}  // namespace testing_support
