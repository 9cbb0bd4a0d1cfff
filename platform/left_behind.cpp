#include "platform/left_behind.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex notes_guard;
std::vector<LeftBehind> notes;

}  // namespace

void note_left_behind(LeftBehind left)
{
    try {
        std::lock_guard lock(notes_guard);
        notes.push_back(std::move(left));
    } catch (...) {
        // No memory left for the note: the file stays all the same.
    }
}

std::vector<LeftBehind> take_left_behind()
{
    std::lock_guard lock(notes_guard);
    return std::exchange(notes, {});
}

}  // namespace platform
