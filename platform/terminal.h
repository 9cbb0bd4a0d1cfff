#pragma once
// Whether a stream is a terminal someone watches (a console on Windows), as
// opposed to a file, a pipe or a device such as /dev/null.

#include <cstdio>

namespace platform {

bool is_terminal(std::FILE* stream);

}  // namespace platform
