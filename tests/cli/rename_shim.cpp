// Preloaded into frameturn-cli by its tests, at the last step of a run:
//   RENAME_SIGNAL=N     raises signal N just before the first rename onto
//                       RENAME_SIGNAL_AT (by default before the first
//                       exchange of two names)
//   RENAME_FAILS=LIST   makes renames fail with EIO, as a network file
//                       system may: a list of NAME (every rename onto NAME)
//                       or NAME:K (the K-th rename onto NAME), by spaces
//   NO_EXCHANGE=1       a file system without RENAME_EXCHANGE (EINVAL)
//   NO_LINKS=1          nor hard links (EPERM, as FAT)
//   UNLINK_FAILS=PREFIX the removal of a name that starts so fails with EIO

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <stdio.h>
#include <string>
#include <unistd.h>

namespace {

bool set(const char* variable) { return std::getenv(variable) != nullptr; }

// Counts the renames onto each name, and says whether this one fails.
bool fails(const char* new_name)
{
    static std::map<std::string, int> renames;
    const int count = ++renames[new_name];
    const char* list = std::getenv("RENAME_FAILS");
    if (!list)
        return false;
    std::istringstream items(list);
    for (std::string item; items >> item;) {
        const std::size_t colon = item.rfind(':');
        const std::string name = colon == std::string::npos ? item : item.substr(0, colon);
        if (name == new_name && (colon == std::string::npos || std::atoi(item.c_str() + colon + 1) == count))
            return true;
    }
    return false;
}

void signal_once(const char* new_name, bool exchange)
{
    static bool raised = false;
    const char* number = std::getenv("RENAME_SIGNAL");
    const char* at = std::getenv("RENAME_SIGNAL_AT");
    if (number && !raised && (at ? std::strcmp(at, new_name) == 0 : exchange)) {
        raised = true;
        ::raise(std::atoi(number));
    }
}

int failed(int error)
{
    errno = error;
    return -1;
}

}  // namespace

extern "C" int renameat(int old_folder, const char* old_name, int new_folder, const char* new_name)
{
    signal_once(new_name, false);
    if (fails(new_name))
        return failed(EIO);
    using Renameat = int (*)(int, const char*, int, const char*);
    static auto real = reinterpret_cast<Renameat>(dlsym(RTLD_NEXT, "renameat"));
    return real(old_folder, old_name, new_folder, new_name);
}

extern "C" int renameat2(int old_folder, const char* old_name, int new_folder, const char* new_name,
                         unsigned int flags)
{
    if ((flags & RENAME_EXCHANGE) && set("NO_EXCHANGE"))
        return failed(EINVAL);
    signal_once(new_name, flags & RENAME_EXCHANGE);
    if (fails(new_name))
        return failed(EIO);
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
    static auto real = reinterpret_cast<Renameat2>(dlsym(RTLD_NEXT, "renameat2"));
    return real(old_folder, old_name, new_folder, new_name, flags);
}

extern "C" int linkat(int old_folder, const char* old_name, int new_folder, const char* new_name, int flags)
{
    if (set("NO_LINKS"))
        return failed(EPERM);
    using Linkat = int (*)(int, const char*, int, const char*, int);
    static auto real = reinterpret_cast<Linkat>(dlsym(RTLD_NEXT, "linkat"));
    return real(old_folder, old_name, new_folder, new_name, flags);
}

extern "C" int unlinkat(int folder, const char* name, int flags)
{
    if (const char* prefix = std::getenv("UNLINK_FAILS"); prefix && std::strncmp(name, prefix, std::strlen(prefix)) == 0)
        return failed(EIO);
    using Unlinkat = int (*)(int, const char*, int);
    static auto real = reinterpret_cast<Unlinkat>(dlsym(RTLD_NEXT, "unlinkat"));
    return real(folder, name, flags);
}
