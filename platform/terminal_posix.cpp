/*
 * Asks isatty() about the descriptor under the stream; only 1 means yes.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace platform {

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace platform
