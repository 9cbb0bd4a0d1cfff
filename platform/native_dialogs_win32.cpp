#include "platform/native_dialogs.h"

#include <QApplication>
#include <QWidget>

#include <windows.h>

namespace platform {

namespace {

bool native_allowed() { return !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs); }

const wchar_t* wide(const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); }

}  // namespace

bool system_file_dialogs() { return native_allowed(); }

bool show_system_error_box(const QString& caption, const QString& text)
{
    if (!native_allowed())
        return false;
    // Owned by the active window, which takes no input while it is shown;
    // without one, no window of the program does. Either way Windows
    // centres it on the screen.
    QWidget* active = QApplication::activeWindow();
    const HWND owner = active ? reinterpret_cast<HWND>(active->winId()) : nullptr;
    ::MessageBoxW(owner, wide(text), wide(caption), MB_OK | MB_ICONSTOP | (owner ? MB_APPLMODAL : MB_TASKMODAL));
    return true;
}

}  // namespace platform
