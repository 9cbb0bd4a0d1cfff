#include "install/installation.h"

#include "install/file_copy.h"
#include "platform/ansi_code_page.h"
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

// Only one level is made. A directory that cannot be made says why (no
// right to write its parent, a missing parent); only when the name exists
// already does the second attempt to enter it tell more.
void enter_target(const std::string& target)
{
    if (platform::paths::set_current_directory(target) == 0)
        return;
    int code = platform::paths::make_directory(target);
    if (int again = platform::paths::set_current_directory(target);
        again != 0 && (code == 0 || code == platform::code::already_exists))
        code = again;
    if (code != 0)
        throw platform::IoError(code);
}

// Names in a folder that no drive letter reaches are matched exactly, and
// the package program could not reach them either.
void check_source(const std::string& source)
{
    if (platform::paths::is_native(source))
        throw platform::Error("Cannot install from " + source + ": no drive letter reaches it");
}

// The target's paths are formed with backslashes, which separate only in a
// DOS path, and the package program reads them from CONFIG.ZUN: a native
// target is taken in the DOS form that names the same folder.
std::string dos_target(const std::string& typed)
{
    if (!platform::paths::is_native(typed))
        return typed;
    std::string dos = platform::paths::to_dos(typed);
    if (platform::paths::is_native(dos))
        throw platform::Error("Cannot install into " + typed + ": no drive letter reaches it");
    return dos;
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

// The package program is a Windows program: it reads CONFIG.ZUN in the
// ANSI code page, while the folders keep the names we give them.
std::string configuration_bytes(const std::string& target)
{
    const int code_page = platform::ansi_code_page();
    std::string bytes;
    if (!platform::to_code_page(configuration_text(target), code_page, bytes))
        throw platform::Error("Cannot write " + target + " in code page " + std::to_string(code_page));
    return bytes;
}

// Named relative to the current directory, which is the target by now.
void write_configuration(const std::string& text)
{
    platform::File file;
    if (int code = platform::create_always("CONFIG.ZUN", platform::Access::write, file))
        throw platform::IoError(code);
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
    check_source(source_directory);
    const std::string target = dos_target(target_directory);
    const std::string configuration = configuration_bytes(target);
    enter_target(target);
    write_configuration(configuration);

    // Existing subdirectories are the usual reason to fail here, and harmless.
    for (std::string_view name : subdirectories)
        platform::paths::make_directory(target + std::string(name));

    // Only the last character counts: a drive root "d:\" gives "d:".
    std::string prefix = source_directory;
    if (!prefix.empty() && prefix.back() == '\\')
        prefix.pop_back();

    int not_copied = 0;
    for (const CopyEntry& entry : copy_list) {
        std::string destination = entry.fixed ? std::string(entry.destination)
                                               : target + std::string(entry.destination);
        if (!copy_file(prefix + std::string(entry.source_name), destination, window))
            ++not_copied;
    }

    window.information(
        "Unzip manually fragment.zip peptide.zip and xyz.zip in the subdirectories of " + target);
    // A run that left files behind does not end as a finished one.
    window.information(not_copied == 0 ? std::string("Installation finished")
                                       : std::to_string(not_copied) + " files were not copied.");
    window.close_window();
}

}  // namespace install
