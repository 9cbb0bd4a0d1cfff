#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

namespace platform {

// _isatty() also says yes for NUL and other character devices; only a
// console has a console mode.
bool is_terminal(std::FILE* stream)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace platform
