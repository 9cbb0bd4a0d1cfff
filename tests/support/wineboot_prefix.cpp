#include "tests/support/wineboot_prefix.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Our folders come from mkdtemp: no quote can be in them.
std::string quoted(const fs::path& path)
{
    std::string text(1, '\'');  // a literal here trips a false -Wrestrict in g++ 12
    text += path.string();
    text += '\'';
    return text;
}

}  // namespace

bool WinebootPrefix::wine_installed() { return on_path("wineboot") && on_path("wineserver"); }

WinebootPrefix::WinebootPrefix(const fs::path& folder) : folder_(folder), path_(folder / "prefix")
{
    const fs::path home = folder / "home";
    fs::create_directories(path_);
    fs::create_directories(home);
    // mscoree and mshtml would offer to download Mono and Gecko; the menu
    // builder would write desktop entries into HOME.
    std::ostringstream command;
    command << "cd " << quoted(folder) << " && env -u DISPLAY -u WAYLAND_DISPLAY"
            << " WINEPREFIX=" << quoted(path_) << " HOME=" << quoted(home)
            << " XDG_CONFIG_HOME=" << quoted(home / ".config") << " XDG_DATA_HOME=" << quoted(home / ".local/share")
            << " XDG_CACHE_HOME=" << quoted(home / ".cache")
            << " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'"
            << " sh -c 'wineserver -p || exit 1; wineboot -i; status=$?; wineserver -k; wineserver -w; exit $status'"
            << " >wineboot.log 2>&1 </dev/null";
    made_ = std::system(command.str().c_str()) == 0 && fs::is_directory(path_ / "drive_c");
}

std::string WinebootPrefix::log() const
{
    std::ifstream in(folder_ / "wineboot.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
