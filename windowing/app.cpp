#include "windowing/app.h"

#include "platform/display.h"
#include "platform/errors.h"
#include "windowing/internal/message_box.h"
#include "windowing/native_dialogs.h"

#include <QEvent>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <new>

namespace windowing {

namespace {

std::atomic<char> current_decimal_symbol{'.'};
QString running_title;

// Qt reads options of its own from the command line (-style, -reverse,
// -qwindowtitle, ...). The programs take no command line: Qt is given the
// program's name alone.
int name_only_count = 0;
char* name_only[2] = {};

int& program_name_only(int argc, char** argv)
{
    name_only[0] = argc > 0 ? argv[0] : nullptr;
    name_only_count = name_only[0] ? 1 : 0;
    return name_only_count;
}

// Qt would abort, advising to reinstall the program: one line that says
// what is missing instead, before Qt starts.
int& with_a_display(int& argc)
{
    if (platform::no_display()) {
        const std::string_view path = name_only[0] ? name_only[0] : "frameturn";
        const std::string_view name = path.substr(path.find_last_of('/') + 1);
        std::fprintf(stderr, "%s\n", platform::no_display_message(name).c_str());
        std::exit(1);
    }
    return argc;
}

// Qt's file dialog keeps its history and view in a settings file that every
// Qt program shares (on Windows in the registry, which is why the programs
// show the system's dialogs there). The programs keep no settings: every
// settings file Qt would use lies below the null device, which is no
// folder, so nothing can be read there or created.
void keep_no_settings()
{
#ifdef _WIN32
    const QString nowhere = QStringLiteral("\\\\.\\NUL");
#else
    const QString nowhere = QStringLiteral("/dev/null");
#endif
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

// A decimal point that is not one 8-bit character cannot be typed into the
// angle the way the conversion reads it; "." then stands in.
char read_decimal_symbol()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.isEmpty())
        return '.';
    const char16_t first = point.front().unicode();
    if (first == 0 || first > 0xFF)
        return '.';
    return static_cast<char>(first);
}

void show_box(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    MessageBox box(icon, caption, text);
    auto* ok = qobject_cast<QPushButton*>(box.button(QMessageBox::Ok));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ok->setIcon(QIcon());  // some desktop themes put a tick on it: a plain "OK" it is
    box.exec();
}

}  // namespace

QString program_title(const QString& executable_path)
{
    // Backslashes separate folders too, as in the DOS paths the programs meet.
    const qsizetype slash = std::max(executable_path.lastIndexOf(u'/'), executable_path.lastIndexOf(u'\\'));
    QString name = executable_path.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.front() + name.mid(1).toLower();
    return name;
}

Application::Application(int argc, char** argv) : QApplication(with_a_display(program_name_only(argc, argv)), name_only)
{
    keep_no_settings();
    // The desktop entries are named after the programs (frameturn.desktop):
    // Wayland matches a window to its entry by this name, as X11 does by the
    // window's class, which is the program's name too.
    setDesktopFileName(applicationName());
    current_decimal_symbol = read_decimal_symbol();
    // Not Qt's application display name: that would be added to every
    // window's caption, and the window's caption is its design's alone.
    running_title = program_title(name_only[0] ? QString::fromLocal8Bit(name_only[0]) : QString());
}

QString Application::title()
{
    return running_title;
}

char Application::decimal_symbol()
{
    return current_decimal_symbol;
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        current_decimal_symbol = read_decimal_symbol();
    return QApplication::event(event);
}

QFont design_font()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

void show_error_box(const std::string& message)
{
    const QString text = QString::fromLocal8Bit(platform::with_full_stop(message));
    if (!show_system_error_box(running_title, text))
        show_box(QMessageBox::Critical, running_title, text);
}

void show_message_dialog(const QString& text)
{
    show_box(QMessageBox::NoIcon, running_title, text);
}

void show_information(const QString& text)
{
    show_box(QMessageBox::Information, QStringLiteral("Information"), text);
}

void run_guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::bad_alloc&) {
        show_error_box("Out of memory");
    } catch (const std::exception& error) {
        show_error_box(error.what());
    } catch (...) {
        show_error_box("Unknown error");
    }
}

}  // namespace windowing
