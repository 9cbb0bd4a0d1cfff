#include "tests/support/wineboot_prefix.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

std::string read_all(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every process of Wine in `prefix`, its wineserver included, has it as its
// WINEPREFIX from the start: the processes whose environment says so.
std::vector<pid_t> wine_processes_in(const fs::path& prefix)
{
    std::string wanted = "WINEPREFIX=" + prefix.string();
    wanted += '\0';
    std::vector<pid_t> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string environment = '\0' + read_all(entry.path() / "environ");
        if (environment.find('\0' + wanted) != std::string::npos)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    std::erase(found, ::getpid());
    return found;
}

// Gone, or a zombie waiting for whoever inherited it.
bool ended(pid_t pid)
{
    const std::string stat = read_all("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t state = stat.rfind(") ");
    return state == std::string::npos || stat[state + 2] == 'Z' || stat[state + 2] == 'X';
}

// Whether each of `pids` has ended, given at most `patience` (a bound only
// against a hang: a busy machine is slow, not stuck).
bool ended_within(const std::vector<pid_t>& pids, std::chrono::seconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (std::all_of(pids.begin(), pids.end(), ended))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The wineserver of `prefix` works in a folder named after the prefix's
// device and inode ("server-fe00-a72819"), wherever the Wine build keeps it.
bool is_server_of(pid_t pid, const fs::path& prefix)
{
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0)
        return false;
    std::ostringstream folder;
    folder << "server-" << std::hex << st.st_dev << '-' << st.st_ino;
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", error).filename() == folder.str();
}

// `wineserver -k` has ended the server and every client it had. On a busy
// machine a process that services.exe was starting at that moment comes up
// after it, finds no server and starts one of its own, which then keeps
// drivers running. So: the prefix's server, if one runs still or anew, is
// given time to end, and ended by its id if it does not; a client ends with
// its server; whatever remains was starting up and ends by its id. Until
// nothing of Wine runs in the prefix. The processes left, if any.
std::vector<pid_t> end_everything_in(const fs::path& prefix)
{
    for (int round = 0; round < 20; ++round) {
        const std::vector<pid_t> left = wine_processes_in(prefix);
        if (left.empty())
            return {};
        const auto server = std::find_if(left.begin(), left.end(), [&](pid_t pid) { return is_server_of(pid, prefix); });
        if (server != left.end()) {
            if (!ended_within({*server}, std::chrono::seconds(10)))
                ::kill(*server, SIGKILL);
            ended_within(left, std::chrono::seconds(2));  // its clients go with it
        } else {
            for (pid_t pid : left)
                ::kill(pid, SIGKILL);
            ended_within(left, std::chrono::seconds(10));
        }
    }
    return wine_processes_in(prefix);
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
            << " sh -c 'wineserver -p || exit 1; wineboot -i; status=$?; wineserver -k; exit $status'"
            << " >wineboot.log 2>&1 </dev/null";
    made_ = std::system(command.str().c_str()) == 0 && fs::is_directory(path_ / "drive_c");
    const std::vector<pid_t> left = end_everything_in(path_);
    if (!left.empty()) {
        made_ = false;
        std::ofstream log(folder_ / "wineboot.log", std::ios::app);
        log << "still running in the prefix:";
        for (pid_t pid : left)
            log << ' ' << pid;
        log << '\n';
    }
}

std::string WinebootPrefix::log() const
{
    return read_all(folder_ / "wineboot.log");
}

}  // namespace testing_support
