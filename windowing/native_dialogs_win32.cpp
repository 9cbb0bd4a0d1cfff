#include "windowing/native_dialogs.h"

#include <QApplication>
#include <QWidget>

#include <windows.h>
#include <commdlg.h>

#include <vector>

namespace windowing {

namespace {

bool native_allowed() { return !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs); }

const wchar_t* wide(const QString& text) { return reinterpret_cast<const wchar_t*>(text.utf16()); }

}  // namespace

bool system_file_dialogs() { return native_allowed(); }

// The common dialogs as a Windows program gets them by default: Explorer
// style, resizable, no read-only box, no filter, no title of its own; a
// name that does not exist is accepted, an existing one replaced without a
// question. Called directly rather than through Qt's file dialog, which
// would keep its history in the registry.
std::optional<QString> show_system_file_dialog(QWidget* owner, bool save, const QString& proposed)
{
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring start = proposed.toStdWString();
    if (start.size() < name.size())
        start.copy(name.data(), start.size());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen)
        return std::nullopt;
    return QString::fromWCharArray(name.data());
}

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

}  // namespace windowing
