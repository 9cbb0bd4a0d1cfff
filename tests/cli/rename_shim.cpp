// Preloaded into frameturn-cli by its tests, at the last step of a run:
// RENAME_SIGNAL=N raises signal N just before the first exchange of two
// names, and RENAME_FAILS=NAME makes the rename onto NAME fail with EIO,
// as a network file system may.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

namespace {

bool fails(const char* new_name)
{
    const char* name = std::getenv("RENAME_FAILS");
    return name && std::strcmp(name, new_name) == 0;
}

void signal_once()
{
    static bool raised = false;
    if (const char* number = std::getenv("RENAME_SIGNAL"); number && !raised) {
        raised = true;
        ::raise(std::atoi(number));
    }
}

}  // namespace

extern "C" int renameat(int old_folder, const char* old_name, int new_folder, const char* new_name)
{
    if (fails(new_name)) {
        errno = EIO;
        return -1;
    }
    using Renameat = int (*)(int, const char*, int, const char*);
    static auto real = reinterpret_cast<Renameat>(dlsym(RTLD_NEXT, "renameat"));
    return real(old_folder, old_name, new_folder, new_name);
}

extern "C" int renameat2(int old_folder, const char* old_name, int new_folder, const char* new_name,
                         unsigned int flags)
{
    if (flags & RENAME_EXCHANGE)
        signal_once();
    if (fails(new_name)) {
        errno = EIO;
        return -1;
    }
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
    static auto real = reinterpret_cast<Renameat2>(dlsym(RTLD_NEXT, "renameat2"));
    return real(old_folder, old_name, new_folder, new_name, flags);
}
