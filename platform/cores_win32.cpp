/*
 * Counts the bits set in the process's affinity mask, so 0b1011 gives 3; a failed call or empty
 * mask gives 1.
 */
#include "platform/cores.h"

#include <windows.h>

#include <bit>

namespace platform {

int usable_cores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0)
        return 1;
    return std::popcount(static_cast<unsigned long long>(process));
}

}  // namespace platform
