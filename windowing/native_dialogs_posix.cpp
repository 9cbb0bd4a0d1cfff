/*
 * Declines every native dialog, showing nothing.
 */
#include "windowing/native_dialogs.h"

namespace windowing {

bool system_file_dialogs() { return false; }

// On Windows nullopt also means a cancelled dialog.
std::optional<QString> show_system_file_dialog(QWidget*, bool, const QString&) { return std::nullopt; }

bool show_system_error_box(const QString&, const QString&) { return false; }

}  // namespace windowing
