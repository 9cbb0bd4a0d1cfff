#include "platform/interruptions.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Every signal whose default action ends the process and that can be caught.
const std::vector<int>& ending_signals()
{
    static const std::vector<int> signals = [] {
        std::vector<int> list{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGSYS};
#ifdef SIGSTKFLT
        list.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        list.push_back(SIGPWR);
#endif
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            list.push_back(signal);
        return list;
    }();
    return signals;
}

const sigset_t& ending_signal_set()
{
    static const sigset_t set = [] {
        sigset_t s;
        sigemptyset(&s);
        for (int signal : ending_signals())
            sigaddset(&s, signal);
        return s;
    }();
    return set;
}

// A slot changes, and the handlers come and go, only while the ending
// signals are held in this thread; other threads of ours hold them for good.
struct Slot {
    std::atomic<int> folder{-1};
    std::atomic<const char*> name{nullptr};
};
constexpr int slot_count = 8;
Slot slots[slot_count];
int slots_in_use = 0;
struct sigaction previous_actions[NSIG];
bool handled[NSIG];

extern "C" void remove_and_end(int signal)
{
    for (Slot& slot : slots) {
        if (const char* name = slot.name.load())
            ::unlinkat(slot.folder.load(), name, 0);
    }
    ::sigaction(signal, &previous_actions[signal], nullptr);
    ::raise(signal);  // delivered by its previous action once the handler returns
}

void take_over_signals()
{
    for (int signal : ending_signals()) {
        struct sigaction& previous = previous_actions[signal];
        ::sigaction(signal, nullptr, &previous);
        // Only a signal that would end the process now is taken over: one
        // ignored from the start (nohup) stays ignored, and one with a handler
        // of its own (a test harness's alarm) stays with it, since the
        // process may well go on after it.
        handled[signal] = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
        if (handled[signal]) {
            struct sigaction action {};
            action.sa_handler = remove_and_end;
            action.sa_mask = ending_signal_set();
            ::sigaction(signal, &action, nullptr);
        }
    }
}

void give_back_signals()
{
    for (int signal : ending_signals()) {
        if (handled[signal])
            ::sigaction(signal, &previous_actions[signal], nullptr);
        handled[signal] = false;
    }
}

}  // namespace

InterruptionsHeld::InterruptionsHeld() { ::pthread_sigmask(SIG_BLOCK, &ending_signal_set(), &previous_mask_); }

InterruptionsHeld::~InterruptionsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr); }

std::thread thread_without_interruptions(std::function<void()> work)
{
    InterruptionsHeld held;  // the new thread starts with this thread's mask
    return std::thread(std::move(work));
}

int take_own_interruption()
{
    sigset_t pending;
    if (::sigpending(&pending) != 0)
        return 0;
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        if (!sigismember(&pending, signal))
            continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        const timespec now{};
        if (::sigtimedwait(&one, nullptr, &now) == signal)
            return signal;
    }
    return 0;
}

void act_on_interruption(int interruption)
{
    if (interruption != 0)
        ::raise(interruption);
}

bool remove_on_interruption(int folder, const char* name)
{
    for (Slot& slot : slots) {
        if (slot.name.load() == nullptr) {
            slot.folder = folder;
            slot.name = name;
            if (slots_in_use++ == 0)
                take_over_signals();
            return true;
        }
    }
    return false;
}

void keep_on_interruption(const char* name)
{
    for (Slot& slot : slots) {
        if (slot.name.load() == name) {
            slot.name = nullptr;
            slot.folder = -1;
            if (--slots_in_use == 0)
                give_back_signals();
        }
    }
}

}  // namespace platform
