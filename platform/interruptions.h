#pragma once
// What ends the process from outside and can be caught: on POSIX every
// signal whose default action ends the process, on Windows Ctrl-C,
// Ctrl-Break and closing the console. Before it ends the process, the new
// files of the replacements under way are removed; the process then ends
// by that signal's default action (on Windows with the status of an
// interrupted program). A signal the process ignores (nohup) stays ignored.

#include <functional>
#include <string>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#endif

namespace platform {

// While one lives on this thread, an interruption waits: it is acted on
// when the last one ends, so that what is done meanwhile is done whole.
class InterruptionsHeld {
public:
    InterruptionsHeld();
    ~InterruptionsHeld();
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_mask_;
#endif
};

// A thread in which interruptions stay held for good, so that the clean-up
// runs on the thread that handles the files, which changes what it removes
// only with them held.
std::thread thread_without_interruptions(std::function<void()> work);

// A write of such a thread that failed on a closed pipe or past the file
// size limit raised the interruption a thread that lets it through would
// have ended by: its number, taken from the thread, or 0 (always on
// Windows).
int take_own_interruption();

// Acts on that interruption on this thread, as if a write of its own had
// raised it. Returns only when it does not end the process: ignored, or
// caught by a handler of the caller's.
void act_on_interruption(int interruption);

// The new files removed on an interruption, changed only with
// interruptions held. False when too many are registered.
#ifdef _WIN32
bool remove_on_interruption(const std::wstring& path);
void keep_on_interruption(const std::wstring& path);
#else
bool remove_on_interruption(int folder, const char* name);  // `name` lives until kept
void keep_on_interruption(const char* name);
#endif

}  // namespace platform
