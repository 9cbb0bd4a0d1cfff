#pragma once
// Inside platform/: the handles this process reads from, the standard input
// included once it is opened. Sharing (or, on POSIX, locking) keeps other
// handles from writing a file we read, but not a handle of our own or one
// opened by whoever started us: a create and the standard output compare
// their file with every one of these before anything is emptied or written.

#include "platform/files.h"

#include <functional>

namespace platform::readers {

void remember(NativeHandle handle);
void forget(NativeHandle handle);

// Whether `same_file` holds for any handle remembered.
bool any(const std::function<bool(NativeHandle)>& same_file);

}  // namespace platform::readers
