/*
 * Asks POSIX whether a stdio stream is a terminal.
 */
#include "cli/terminal.h"

#include <unistd.h>

namespace cli {

// isatty returns 0 on errors too, giving false.
bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace cli
