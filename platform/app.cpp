#include "platform/app.h"

#include "platform/errors.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>

namespace platform {

namespace {

std::atomic<char> current_decimal_symbol{'.'};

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

QString caption()
{
    return QGuiApplication::applicationDisplayName();
}

void show_box(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    auto* ok = qobject_cast<QPushButton*>(box.button(QMessageBox::Ok));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ok->setIcon(QIcon());  // some desktop themes put a tick on it: a plain "OK" it is
    // QMessageBox wraps its text at min(half the screen, 500) pixels and,
    // without a parent, centres itself on the screen.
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

QString with_full_stop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    current_decimal_symbol = read_decimal_symbol();
    setApplicationDisplayName(program_title(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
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

void show_error_box(const QString& message)
{
    show_box(QMessageBox::Critical, caption(), with_full_stop(message));
}

void show_message_dialog(const QString& text)
{
    show_box(QMessageBox::NoIcon, caption(), text);
}

void show_information(const QString& text)
{
    show_box(QMessageBox::Information, QStringLiteral("Information"), text);
}

void run_guarded(const std::function<void()>& action)
{
    // Messages are 8-bit text in the system's encoding, as file names are.
    try {
        action();
    } catch (const Error& error) {
        show_error_box(QString::fromLocal8Bit(error.what()));
    } catch (const std::bad_alloc&) {
        show_error_box(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        show_error_box(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        show_error_box(QStringLiteral("Unknown error"));
    }
}

}  // namespace platform
