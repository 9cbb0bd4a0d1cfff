#pragma once
// How many processor cores this process may run on: all of the machine's,
// or fewer when it was started bound to some (taskset, start /affinity).

namespace platform {

int usable_cores();  // at least 1

}  // namespace platform
