/*
 * Checks the windowing library by showing its real message boxes, closing them from inside, and
 * comparing what they held with the expected title, text, icon and buttons. A box blocks the call
 * that shows it, so reading and closing happen in callbacks that run while that call is still
 * waiting: through answering_modals for Qt's boxes, through a polling timer for the Windows system
 * box. Other tests call the title, line wrapping and text conversion functions directly with
 * tables of rows. The main function turns native dialogs off for the whole process, and the one
 * test that needs them switches them on and off again.
 */
#include "windowing/app.h"
#include "platform/errors.h"
#include "tests/support/modals.h"
#include "windowing/internal/message_box.h"
#include "windowing/window_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <string_view>
#endif

namespace {

using testing_support::ShownBox;


// Runs `show`, which must show exactly one message box, and closes that box
// with `key`; returns what the box showed.
template <class Show>
ShownBox capture_box(Show show, Qt::Key key = Qt::Key_Return)
{
    ShownBox shown;
    int seen = 0;
    // The callback runs while `show` is still blocked in its box. A modal that read_box does not
    // take for a message box is left uncounted and gets no key.
    testing_support::answering_modals(show, [&](QWidget* modal) {
        QMessageBox* box = testing_support::read_box(modal, shown);
        if (!box)
            return;
        ++seen;
        QTest::keyClick(box, key);
    });
    // A wrong count only warns here; the test fails through the caller's comparisons. With no box
    // at all, `shown` keeps its initial values, so an expected text does not match.
    if (seen != 1)
        qWarning("%d message boxes were shown", seen);
    return shown;
}

#ifdef _WIN32
// A system message box as this thread shows it.
struct SystemBox {
    QString caption, text;
    QStringList buttons;
    bool stop_icon = false;
};

QString window_text(HWND window)
{
    // Text beyond 511 characters is cut, as the buffer also holds the ending NUL. On failure the
    // length is 0, which gives an empty string.
    wchar_t text[512];
    const int length = ::GetWindowTextW(window, text, 512);
    return QString::fromWCharArray(text, length);
}

std::wstring class_of(HWND window)
{
    wchar_t name[64];
    const int length = ::GetClassNameW(window, name, 64);
    return {name, static_cast<std::size_t>(length)};
}

// The dialog window (class "#32770") that this thread shows, if any. The
// callbacks are CALLBACK: on 32-bit Windows that is __stdcall.
HWND shown_dialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM result) CALLBACK -> BOOL {
            // TRUE goes on to the next window and FALSE ends the enumeration, so the first visible
            // dialog is the one kept. Without a match `found` stays null, which the polling caller
            // takes as "not yet".
            if (class_of(window) != L"#32770" || !::IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Fills a SystemBox from the dialog's caption and its visible child controls. The enumeration
// finishes before the function returns, so the callback may write through a pointer to the local
// variable.
SystemBox read_system_box(HWND box)
{
    SystemBox shown;
    shown.caption = window_text(box);
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto& shown = *reinterpret_cast<SystemBox*>(data);
            const auto style = ::GetWindowLongW(child, GWL_STYLE);
            if (!(style & WS_VISIBLE))
                return TRUE;
            if (class_of(child) == L"Button") {
                // The icon branch has to come before the plain "Static" one, or the icon control's
                // own window text could replace the message. The static type is a number in the
                // low bits, not a flag: SS_ICON is 3, so testing `style & SS_ICON` would also
                // match centred (1) and right-aligned (2) text.
                shown.buttons << window_text(child);
            } else if (class_of(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                const auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
                // LoadIconW returns a shared handle for a system icon, so comparing handles is
                // enough to recognise it. The null check keeps a control without an icon from
                // matching a failed load.
                shown.stop_icon = icon && icon == ::LoadIconW(nullptr, IDI_HAND);
            } else if (class_of(child) == L"Static") {
                shown.text = window_text(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}
#endif

}  // namespace

// Qt Test calls each test slot once per row of the slot with the same name plus "_data", or once
// if there is none, and cleanup() after each call. A failed QCOMPARE or QVERIFY returns from the
// slot at once, so state that other tests depend on must be restored before the first check.
class AppTest : public QObject {
    Q_OBJECT
private slots:
    void program_title_data();
    void program_title();
    void names_come_from_the_program_file();
    void decimal_symbol_follows_the_system_locale();
    void error_box();
#ifdef _WIN32
    void error_box_is_the_system_message_box();
#endif
    void message_dialogs_data();
    void message_dialogs();
    void boxes_wrap_at_half_the_screen_data();
    void boxes_wrap_at_half_the_screen();
    void lines_break_at_blanks_and_between_folders_data();
    void lines_break_at_blanks_and_between_folders();
    void run_guarded_shows_what_escapes_data();
    void run_guarded_shows_what_escapes();
    void window_text_data();
    void window_text();
    void cleanup();
};

void AppTest::program_title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("Windows program name") << "FRAMETURN.EXE" << "Frameturn";
    QTest::newRow("POSIX folder, first letter stays small") << "/usr/bin/frameturnb" << "frameturnb";
    QTest::newRow("relative folder") << "./build/tool/Frameturn" << "Frameturn";
    // The backslash separates folders on every platform, not only on Windows: INSTAL.EXE remains,
    // the dot cuts it to INSTAL, and all but the first letter become small.
    QTest::newRow("DOS folder") << "C:\\ZUN95\\INSTAL.EXE" << "Instal";
    QTest::newRow("first dot ends the name") << "Frame.Turn.exe" << "Frame";
    QTest::newRow("only the first letter kept") << "fRAMETURN" << "frameturn";
    QTest::newRow("one character") << "x.exe" << "x";
    QTest::newRow("leading dot leaves nothing") << "/tmp/.hidden" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("digits and underscore") << "APP_TESTS2" << "App_tests2";
    QTest::newRow("non-ASCII") << QString::fromUtf8("\u00c4RGER.EXE") << QString::fromUtf8("\u00c4rger");
}

void AppTest::program_title()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(windowing::program_title(path), title);
}

void AppTest::names_come_from_the_program_file()
{
    // The expected name is that of this test's executable; renaming the program also changes the
    // captions the box tests compare.
    QCOMPARE(windowing::Application::title(), QStringLiteral("app_tests"));
    // Wayland's application id, which names the desktop entry (frameturn.desktop).
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("app_tests"));
}

// Run once per locale by CTest, which names the expected symbol.
void AppTest::decimal_symbol_follows_the_system_locale()
{
    const QByteArray expected = qgetenv("EXPECTED_DECIMAL_SYMBOL");
    // An unset variable reads as an empty array, so running the program by hand skips this test
    // instead of failing it.
    if (expected.size() != 1)
        QSKIP("EXPECTED_DECIMAL_SYMBOL is not set");
    QCOMPARE(windowing::Application::decimal_symbol(), expected.front());
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers the event before it returns, so the next check already sees the
    // application's answer to the locale change: the symbol must still be the system's.
    QCoreApplication::sendEvent(qApp, &change);
    QCOMPARE(windowing::Application::decimal_symbol(), expected.front());
}

void AppTest::error_box()
{
    // The text is passed without a full stop and must be shown with one, unlike in
    // message_dialogs, where it stays as given.
    const ShownBox box = capture_box([] { windowing::show_error_box("File not found"); });
    QCOMPARE(box.title, QStringLiteral("app_tests"));
    QCOMPARE(box.text, QStringLiteral("File not found."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
}

#ifdef _WIN32
void AppTest::error_box_is_the_system_message_box()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    SystemBox shown;
    int seen = 0;
    QTimer timer;  // Qt's timers go on inside the system box's own loop
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (HWND box = shown_dialog()) {
            // Stopped before the box is read and answered: the posted IDOK is handled later, and
            // another tick in between would find the same box and count it twice.
            timer.stop();
            ++seen;
            // Everything is copied while the box is open. Posting the command instead of sending
            // it lets this callback return before the box closes.
            shown = read_system_box(box);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    timer.start();
    windowing::show_error_box("File not found");
    // Restored ahead of the checks, because a failing one leaves the function and the later tests
    // could then no longer drive Qt's boxes.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QCOMPARE(seen, 1);
    QCOMPARE(shown.caption, QStringLiteral("app_tests"));
    QCOMPARE(shown.text, QStringLiteral("File not found."));
    QVERIFY(shown.stop_icon);
    QCOMPARE(shown.buttons, QStringList{"OK"});
}
#endif

void AppTest::message_dialogs_data()
{
    QTest::addColumn<bool>("information");
    QTest::addColumn<int>("key");
    QTest::newRow("message, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("message, Esc") << false << int(Qt::Key_Escape);
    QTest::newRow("information, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("information, Esc") << true << int(Qt::Key_Escape);
}

void AppTest::message_dialogs()
{
    QFETCH(bool, information);
    QFETCH(int, key);
    const QString text = QStringLiteral("12 geometries");  // shown as given: no full stop added
    const ShownBox box = capture_box(
        [&] { information ? windowing::show_information(text) : windowing::show_message_dialog(text); },
        Qt::Key(key));
    QCOMPARE(box.title, information ? QStringLiteral("Information") : QStringLiteral("app_tests"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, information ? QMessageBox::Information : QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    // Enter and Esc both have to work on the single button, so it must be the default and the
    // escape button at once.
    QVERIFY(box.ok_is_default_and_escape);
}

void AppTest::boxes_wrap_at_half_the_screen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("one_line");
    QTest::newRow("short") << "12 geometries." << true;
    // 180 characters, with blanks only near the start: the text fits only if it may also break
    // inside the path.
    QTest::newRow("long path without spaces")
        << "File not found - c:\\" + QString(150, u'x') + "\\zun95.exe" << false;
    QTest::newRow("long sentence") << QString("many words ").repeated(40) << false;
}

// At most half the screen's width for the text.
void AppTest::boxes_wrap_at_half_the_screen()
{
    QFETCH(QString, text);
    QFETCH(bool, one_line);
    QRect box, shown_text;
    int needed_height = 0, line_height = 0;
    // Measures the box itself instead of using capture_box, since the geometry exists only while
    // the box is open. All values are copied before the click on OK ends it.
    testing_support::answering_modals([&] { windowing::show_information(text); }, [&](QWidget* modal) {
        auto* message = qobject_cast<QMessageBox*>(modal);
        if (!message) {
            // Closing any other modal lets the blocked call return, and the empty rectangle then
            // fails the validity check below.
            modal->close();
            return;
        }
        box = message->frameGeometry();
        if (QWidget* lines = message->findChild<QWidget*>("text")) {
            shown_text = lines->geometry();
            needed_height = lines->heightForWidth(lines->width());
            line_height = lines->fontMetrics().height();
        }
        message->button(QMessageBox::Ok)->click();
    });

    // 800 pixels wide offscreen, 1024 on Wine's screen
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int half = screen.width() / 2;
    QVERIFY(shown_text.isValid());
    QVERIFY2(shown_text.width() <= half, qPrintable(QString::number(shown_text.width())));
    QVERIFY(shown_text.height() >= needed_height);  // no line cut off
    // Tells one line from several by height: with a line height of 15, one line needs 15, below
    // 30, while two lines need 30 and no longer pass as one.
    QCOMPARE(needed_height < 2 * line_height, one_line);
    QVERIFY(box.width() < half + 100);
    const QPoint off = box.center() - screen.center();  // frame included
    // The limit is on the sum of both offsets: 1 across and 1 down passes, 2 across and 1 down
    // does not.
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QString("%1,%2 off the centre").arg(off.x()).arg(off.y())));
}

void AppTest::lines_break_at_blanks_and_between_folders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widest");  // the line width: this text's
    QTest::addColumn<QStringList>("lines");
    const QString unzip = "Unzip manually fragment.zip peptide.zip and xyz.zip in the subdirectories of";
    // room for the drive's colon, never a cut after it
    QTest::newRow("path that fits a line") << unzip + " c:\\zun95" << unzip + " c:"
                                           << QStringList{unzip, "c:\\zun95"};
    const QString a(30, u'a'), b(30, u'b');
    QTest::newRow("path wider than a line")
        << "File not found - c:\\" + a + "\\" + b + "\\zun95.exe" << "File not found - c:\\" + a + "\\"
        << QStringList{"File not found - c:\\" + a + "\\", b + "\\zun95.exe"};
    // The line holds 33 characters. The break after "c:\" is taken first although more would fit;
    // the 60 letters that follow have no break of their own and are cut at 33, leaving 27.
    QTest::newRow("name wider than a line") << "c:\\" + a + a << "c:\\" + a
                                            << QStringList{"c:\\", a + a.left(3), a.left(27)};
    // The width has room for all three words, so only the line break in the text can split them.
    QTest::newRow("line breaks kept") << "one\ntwo three" << "one two three" << QStringList{"one", "two three"};
}

// The width is set by a text that ends just short of the next break.
void AppTest::lines_break_at_blanks_and_between_folders()
{
    QFETCH(QString, text);
    QFETCH(QString, widest);
    QFETCH(QStringList, lines);
    QFont font(QStringLiteral("DejaVu Sans Mono"));  // the name row counts characters
    font.setPixelSize(12);
    // Without it a proportional font stands in, and the rows break elsewhere.
    QVERIFY2(QFontInfo(font).fixedPitch(), "no fixed-pitch DejaVu Sans Mono (fonts-dejavu-core)");
    const QFontMetricsF metrics(font);
    // Rounded up, because cutting off a fraction would make the line narrower than the very text
    // that has to fit it.
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(widest)));
    const QStringList wrapped = windowing::wrap_lines(text, font, width);
    QCOMPARE(wrapped, lines);
    for (const QString& line : wrapped)
        QVERIFY(metrics.horizontalAdvance(line) <= width);
    // A layout may ask for a width of nothing: one character a line, and an end.
    QVERIFY(!windowing::wrap_lines(text, font, -1).isEmpty());
}

void AppTest::run_guarded_shows_what_escapes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("I/O error") << 0 << "File not found.";
    QTest::newRow("error with text") << 1 << "Integer overflow.";
    QTest::newRow("standard exception") << 2 << "bad thing.";
    QTest::newRow("out of memory") << 3 << "Out of memory.";
    QTest::newRow("anything else") << 4 << "Unknown error.";
}

void AppTest::run_guarded_shows_what_escapes()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    const auto thrower = [kind] {
        switch (kind) {
        case 0: throw platform::IoError(platform::code::file_not_found);
        case 1: throw platform::Error("Integer overflow");
        case 2: throw std::runtime_error("bad thing");
        // Also a std::exception, but its what() text depends on the library, so the expected fixed
        // message needs a case of its own.
        case 3: throw std::bad_alloc();
        // An int has no what() and no common base with the other cases, so only a catch-all
        // handler can stop it.
        default: throw 42;
        }
    };
    // Through a handler connected the way the windows connect theirs.
    QObject sender;
    // The connection is direct, within one thread: setObjectName below changes the name from empty
    // to "go", which runs the handler and shows the box before it returns, inside capture_box.
    QObject::connect(&sender, &QObject::objectNameChanged, &sender, windowing::guarded([&] { thrower(); }));
    const ShownBox box = capture_box([&] { sender.setObjectName("go"); });
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Critical);
}

// On Windows the text goes into the ANSI code page, 1252 under Wine in the
// C locale; a character it lacks is refused, never replaced by a look-alike.
void AppTest::window_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");  // empty: refused
    QTest::addColumn<QString>("error");
    QTest::newRow("ASCII") << "c:\\zun95\\out.geom" << QByteArray("c:\\zun95\\out.geom") << "";
    QTest::newRow("empty") << "" << QByteArray() << "";
#ifdef _WIN32
    // The literal is split before "e" because e is a hex digit and would otherwise be read as part
    // of the \xdf escape.
    QTest::newRow("in the code page") << QString::fromUtf8("Gr\u00fc\u00dfe") << QByteArray("Gr\xfc\xdf" "e") << "";
    // The question mark belongs to the error message only: U+0159 is not in code page 1252, while
    // U+00E1 is and appears as the byte E1.
    QTest::newRow("a letter with a look-alike") << QString::fromUtf8("Dvo\u0159\u00e1k.geom") << QByteArray()
                                                << QString::fromLatin1("Cannot use Dvo?\xe1k.geom in code page 1252");
    QTest::newRow("a full-width digit") << QString::fromUtf8("9\uff10") << QByteArray()
                                        << "Cannot use 9? in code page 1252";
#else
    QTest::newRow("UTF-8") << QString::fromUtf8("Dvo\u0159\u00e1k.geom") << QByteArray("Dvo\xc5\x99\xc3\xa1k.geom") << "";
#endif
}

void AppTest::window_text()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    try {
        // A row to be refused expects empty bytes, so a conversion that wrongly succeeds fails
        // here. The "empty" row expects the same bytes but no error, and so must not throw.
        QCOMPARE(QByteArray::fromStdString(windowing::from_window(text)), bytes);
        QVERIFY(error.isEmpty());
    } catch (const platform::Error& refused) {
        // The message repeats the refused text in the system's 8-bit encoding, so it is decoded
        // the same way before comparing.
        QCOMPARE(QString::fromLocal8Bit(refused.what()), error);
    }
}

void AppTest::cleanup()
{
    // Hidden windows count too, so a box that was closed but not destroyed fails the row that left
    // it behind.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

int main(int argc, char** argv)
{
    // Qt's boxes, which the test drives, also where the programs show the system's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Must exist before the tests run, as they use widgets and the title taken from the program's
    // name. The result of qExec, the number of failures, becomes the exit status.
    windowing::Application app(argc, argv);
    AppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_test.moc"
