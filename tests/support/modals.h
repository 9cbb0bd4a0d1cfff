#pragma once
// Modal windows met while a test drives a window. Each is handed, once it
// is up, to an answer that must close it, so that a test fails instead of
// hanging on a box nobody closes.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

namespace testing_support {

// What a message box showed when it was met.
struct ShownBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool ok_is_default_and_escape = false;
    bool wait_cursor = false;  // the application showed a busy cursor over it
};

// Reads the message box `modal`, which the caller then closes. Anything else
// is closed here with a warning, and gives null.
QMessageBox* read_box(QWidget* modal, ShownBox& shown);

// Runs `action`; each modal window that comes up meanwhile is handed to
// `answer`, which must close it. An answer that waits (runs the event loop)
// is not entered again until it returns.
void answering_modals(const std::function<void()>& action, const std::function<void(QWidget*)>& answer);

// What a user does in a file dialog: types `name` into its name box over
// whatever it proposes. False, with a warning, when the name box cannot have
// the focus.
bool type_name(QFileDialog* dialog, const QString& name);

// Types `name`, then confirms it as the dialog's button does; a dialog whose
// name box cannot have the focus is cancelled.
void type_and_confirm(QFileDialog* dialog, const QString& name);

}  // namespace testing_support
