#include "platform/interruptions.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// The console's handler runs on a thread of its own. It ends the process
// itself, with the status Windows gives an interrupted program (Wine's
// default handler would report success), at once, as the default action of
// a signal does on POSIX. The names change only under the mutex, so the
// handler never removes a file that has just taken the old one's place;
// holding interruptions is holding the mutex.
std::recursive_mutex mutex;
std::vector<std::wstring> removed_on_interruption;
std::once_flag handler_installed;

BOOL WINAPI remove_and_end(DWORD)
{
    // One that had to wait came while something was being done whole: it
    // still ends the process, once that is done.
    const bool waited = !mutex.try_lock();
    if (waited)
        mutex.lock();
    std::lock_guard guard(mutex, std::adopt_lock);
    if (removed_on_interruption.empty() && !waited)
        return FALSE;  // the default handler decides
    for (const std::wstring& name : removed_on_interruption)
        ::DeleteFileW(name.c_str());
    ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

InterruptionsHeld::InterruptionsHeld() { mutex.lock(); }

InterruptionsHeld::~InterruptionsHeld() { mutex.unlock(); }

std::thread thread_without_interruptions(std::function<void()> work) { return std::thread(std::move(work)); }

// Windows raises nothing for a failed write.
int take_own_interruption() { return 0; }

void act_on_interruption(int) {}

bool remove_on_interruption(const std::wstring& path)
{
    std::call_once(handler_installed, [] { ::SetConsoleCtrlHandler(remove_and_end, TRUE); });
    removed_on_interruption.push_back(path);
    return true;
}

void keep_on_interruption(const std::wstring& path)
{
    auto& names = removed_on_interruption;
    names.erase(std::remove(names.begin(), names.end(), path), names.end());
}

}  // namespace platform
