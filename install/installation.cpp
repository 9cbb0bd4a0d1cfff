#include "install/installation.h"

#include "install/file_copy.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <array>
#include <string_view>

namespace install {

namespace {

struct CopyEntry {
    std::string_view source_name;
    // Appended to the target directory; a fixed full path when fixed is set.
    std::string_view destination;
    bool fixed;
};

// The fonts go to these full paths wherever the target is.
constexpr std::array<CopyEntry, 9> copy_list{{
    {"\\zun95.exe", "\\zun95.exe", false},
    {"\\peptide.zip", "\\peptide\\peptide.zip", false},
    {"\\fragment.zip", "\\fragment\\fragment.zip", false},
    {"\\xyz.zip", "\\xyz\\xyz.zip", false},
    {"\\xyplane.xyz", "\\xyplane.xyz", false},
    {"\\cetimes.ttf", "c:\\windows\\fonts\\cetimes.ttf", true},
    {"\\cetimebd.ttf", "c:\\windows\\fonts\\cetimebd.ttf", true},
    {"\\cetimebi.ttf", "c:\\windows\\fonts\\cetimebi.ttf", true},
    {"\\cetimesi.ttf", "c:\\windows\\fonts\\cetimesi.ttf", true},
}};

constexpr std::array<std::string_view, 3> subdirectories{"\\peptide", "\\xyz", "\\fragment"};

// Only one level is made. The code of the later failure wins, also when the
// second attempt to enter succeeds after the directory could not be made.
void enter_target(const std::string& target)
{
    if (platform::paths::set_current_directory(target) == 0)
        return;
    int code = platform::paths::make_directory(target);
    if (int again = platform::paths::set_current_directory(target))
        code = again;
    if (code != 0)
        throw platform::IoError(code);
}

// The package program reads these keys; the suffixes' case is its own
// (Wine finds "FRAGMENT" as the "fragment" we make).
std::string configuration_text(const std::string& target)
{
    std::string text;
    for (const std::string& line : {
             std::string("Configuration file for the program"),
             std::string("----------------------------------"),
             std::string("ZUN DIR"),
             target,
             std::string("FRAGMENT DIR"),
             target + "\\FRAGMENT",
             std::string("PEPTIDE DIR"),
             target + "\\PEPTIDE",
             std::string("DEFAULT DIR"),
             target + "\\xyz",
             std::string("END"),
         }) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Named relative to the current directory, which is the target by now.
void write_configuration(const std::string& target)
{
    platform::File file;
    if (int code = platform::create_always("CONFIG.ZUN", platform::Access::write, file))
        throw platform::IoError(code);
    const std::string text = configuration_text(target);
    std::size_t done = 0;
    if (int code = file.write(text.data(), text.size(), done))
        throw platform::IoError(code);
    if (done != text.size())
        throw platform::IoError(platform::code::disk_full);  // the disk took no more
    if (int code = file.close())
        throw platform::IoError(code);
}

}  // namespace

void install_package(const std::string& target_directory,
                     const std::string& source_directory, WindowInterface& window)
{
    const std::string& target = target_directory;
    enter_target(target);
    write_configuration(target);

    // Existing subdirectories are the usual reason to fail here, and harmless.
    for (std::string_view name : subdirectories)
        platform::paths::make_directory(target + std::string(name));

    // Only the last character counts: a drive root "d:\" gives "d:".
    std::string prefix = source_directory;
    if (!prefix.empty() && prefix.back() == '\\')
        prefix.pop_back();

    for (const CopyEntry& entry : copy_list) {
        std::string destination = entry.fixed ? std::string(entry.destination)
                                               : target + std::string(entry.destination);
        copy_file(prefix + std::string(entry.source_name), destination, window);
    }

    window.information(
        "Unzip manually fragment.zip peptide.zip and xyz.zip in the subdirectories of " + target);
    window.information("Installation finished");
    window.close_window();
}

}  // namespace install
