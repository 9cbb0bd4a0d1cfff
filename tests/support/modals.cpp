#include "tests/support/modals.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testing_support {

void answering_modals(const std::function<void()>& action, const std::function<void(QWidget*)>& answer)
{
    // Often enough for a test, and no busy loop to starve a window manager
    // or the X server of a shared machine.
    QTimer timer;
    timer.setInterval(10);
    bool answering = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (answering || !modal || !modal->isVisible())
            return;
        answering = true;
        answer(modal);
        answering = false;
    });
    timer.start();
    action();
}

QMessageBox* read_box(QWidget* modal, ShownBox& shown)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
        qWarning("expected a message box, met %s", qPrintable(modal->objectName()));
        modal->close();
        return nullptr;
    }
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    shown.buttons.clear();
    for (QAbstractButton* button : box->buttons())
        shown.buttons << button->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    shown.ok_is_default_and_escape = ok && box->defaultButton() == ok && box->escapeButton() == ok;
    shown.wait_cursor = QApplication::overrideCursor() != nullptr;
    return box;
}

bool type_name(QFileDialog* dialog, const QString& name)
{
    // The name box has the focus once the dialog is the active window, as
    // a user's click on it makes it; only then does the dialog take typing
    // as a user's (a name typed replaces the one proposed).
    QApplication::setActiveWindow(dialog);
    QWidget* name_box = QTest::qWaitForWindowActive(dialog) ? dialog->focusWidget() : nullptr;
    if (!qobject_cast<QLineEdit*>(name_box) || !name_box->hasFocus()) {
        qWarning("%s: the focus is not in a name box", qPrintable(dialog->objectName()));
        return false;
    }
    QTest::keyClick(name_box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name_box, name);
    return true;
}

void type_and_confirm(QFileDialog* dialog, const QString& name)
{
    if (type_name(dialog, name))
        static_cast<QDialog*>(dialog)->accept();
    else
        dialog->reject();
}

}  // namespace testing_support
