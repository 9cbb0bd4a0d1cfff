#pragma once
// Inside platform/ on POSIX: the Windows code of an errno, what
// files_posix.cpp shares with the replacement of a file, and the lock call
// that tests replace.

#include "platform/files.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

// errno of a failed call on `native_path` as a Windows error code.
int windows_code(int error, std::string_view native_path = {});

}  // namespace platform

namespace platform::posix {

// F_OFD_SETLK, never waiting: 0, or -1 and errno. Tests make it fail as a
// file system without locks does.
using LockCall = int (*)(int fd, bool exclusive);
LockCall& lock_call();
LockCall real_lock_call();

// Shares a file for reading only: readers take a shared lock, writers an
// exclusive one; either fails at once on a conflict. A file system without
// locks (ENOLCK, EOPNOTSUPP, ENOSYS) is `unsupported`; any other failure (a
// descriptor opened write-only) is `failed`.
enum class Lock { held, conflict, unsupported, failed };
Lock take_sharing_lock(int fd, Access access);

// Whether this process reads `file` through any handle it remembers.
bool read_by_this_process(const struct stat& file);

// `create` makes a missing file and empties the file once the lock is held;
// `hold` keeps a file from other writers without changing it. Both refuse a
// regular file whose lock failed for another reason than missing support.
enum class Opening { existing, create, hold };

// Opens, checks and locks a native name: 0 and `fd_out`, or a Windows code.
int open_shared(const std::string& native, Access access, Opening how, Fifo fifo, int& fd_out);

// The folder part of a native name: "." for a bare name, "/" at the root.
std::string parent_of(std::string_view native);

// The last name of the chain of symlinks that starts at `native`, which need
// not exist: 0 and `last`, or a Windows code. `stop_at`, when given, sees
// each name first and ends the walk at one it accepts.
int follow_symlinks(std::string native, std::string& last,
                    const std::function<bool(const std::string&)>& stop_at = {});

}  // namespace platform::posix
