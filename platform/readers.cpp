/*
 * Keeps one process-wide list of native file handles, guarded by a mutex, that can be searched
 * with a caller's test.
 */
#include "platform/internal/readers.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::readers {

namespace {

std::mutex mutex;
std::vector<NativeHandle> handles;

}  // namespace

void remember(NativeHandle handle)
{
    std::lock_guard guard(mutex);
    handles.push_back(handle);
}

void forget(NativeHandle handle)
{
    std::lock_guard guard(mutex);
    auto found = std::find(handles.begin(), handles.end(), handle);
    // Erases one entry only, so a handle remembered twice must be forgotten twice; an unknown one
    // is ignored.
    if (found != handles.end())
        handles.erase(found);
}

bool any(const std::function<bool(NativeHandle)>& same_file)
{
    // The lock is held while `same_file` runs, so it must not call back into these functions.
    std::lock_guard guard(mutex);
    return std::any_of(handles.begin(), handles.end(), same_file);
}

}  // namespace platform::readers
