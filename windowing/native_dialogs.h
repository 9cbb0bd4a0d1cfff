#pragma once
// Where the windows show the system's own dialogs. On Windows the error box
// is the system's message box and the file dialogs are Explorer's, as a
// Windows user knows them; elsewhere both are Qt's, which look and behave
// the same on every desktop. A program that sets
// Qt::AA_DontUseNativeDialogs (the tests that drive the dialogs through Qt)
// gets Qt's on every system.

#include <QString>

#include <optional>

class QWidget;

namespace windowing {

bool system_file_dialogs();

// Where system_file_dialogs(): the system's open (or save) dialog, owned by
// `owner`'s window, proposing `proposed` (the full path chosen last, or
// nothing); the full path confirmed, or nothing when cancelled. As the
// system's dialogs do, confirming moves the current folder to the file's.
std::optional<QString> show_system_file_dialog(QWidget* owner, bool save, const QString& proposed);

// Shows the error box as the system's own message box: modal, the stop
// icon, one "OK", and true; false where Qt's box is to be shown instead.
bool show_system_error_box(const QString& caption, const QString& text);

}  // namespace windowing
