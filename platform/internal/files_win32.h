#pragma once
// Inside platform/ on Windows: what files_win32.cpp shares with the
// replacement of a file.

#include "platform/files.h"

#include <string_view>
#include <windows.h>

namespace platform::win32 {

// Whether `handle` is a disk file that this process reads through any
// handle it remembers.
bool read_by_this_process(NativeHandle handle);

// CreateFileW with read-only sharing; a read-only file refused with 5 for
// any write access, as Windows refuses it even to an administrator.
int open_shared(std::string_view path, Names names, Access access, DWORD disposition, NativeHandle& handle);

}  // namespace platform::win32
