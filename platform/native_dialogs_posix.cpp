/*
 * Both functions answer false: no system dialog is offered, no box shown.
 */
#include "platform/native_dialogs.h"

namespace platform {

bool system_file_dialogs() { return false; }

bool show_system_error_box(const QString&, const QString&) { return false; }

}  // namespace platform
