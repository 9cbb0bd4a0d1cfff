#include "tests/window_manager/boxes.h"

#include "tests/window_manager/x_window.h"
#include "windowing/internal/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <cstring>

namespace window_manager_test {

namespace {

// The narrowest frame in which openbox, as Debian 12 sets it up (theme
// Clearlooks, title in sans 8 bold, icon and three buttons), shows `caption`
// whole. The title font is whatever fontconfig makes of "sans" on this
// machine; the 119 pixels of icon, buttons and padding were found by showing
// captions in frames 10 pixels apart (182 for "frameturn" in DejaVu Sans).
int whole_caption_width(const QString& caption)
{
    QFont title(QStringLiteral("sans"));
    title.setPointSize(8);
    title.setBold(true);
    constexpr int icon_buttons_and_padding = 119;
    return QFontMetrics(title).horizontalAdvance(caption) + icon_buttons_and_padding;
}

// With SCREENSHOT_FOLDER set, every box read is saved as it stands on the
// screen, for a look by eye (scripts/screenshots).
void save_screen(const QWidget* box)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_FOLDER");
    if (folder.isEmpty())
        return;
    static int count = 0;
    const QSize screen = x_window::screen_size();
    const QString name = QStringLiteral("%1/%2-%3x%4-box%5.png")
                             .arg(folder, QCoreApplication::applicationName())
                             .arg(screen.width()).arg(screen.height()).arg(++count, 2, 10, QLatin1Char('0'));
    box->screen()->grabWindow(0).save(name);
}

QString described(const QRect& frame)
{
    const QSize screen = x_window::screen_size();
    return QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
        .arg(screen.width()).arg(screen.height());
}

}  // namespace

QRect settled_frame(const QWidget* window)
{
    QRect frame;
    int still = 0;
    QElapsedTimer clock;
    clock.start();
    // A quarter of a second: on a busy machine the window manager may take
    // a while between framing a window and moving it into its frame.
    while (still < 10 && clock.elapsed() < 5000) {
        QTest::qWait(25);
        const QRect now = x_window::viewable(window) && !x_window::frame_extents(window).isNull()
            ? x_window::frame_rect(window) : QRect();
        still = now.isValid() && now == frame ? still + 1 : 0;
        frame = now;
    }
    return frame;
}

ShownBox read_and_close(QMessageBox* box)
{
    const QRect frame = settled_frame(box);
    save_screen(box);
    ShownBox shown;
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.net_wm_name = x_window::property(box, "_NET_WM_NAME");
    shown.frame = frame;
    if (auto* text = box->findChild<QWidget*>(QStringLiteral("text"))) {
        shown.text_width = text->width();
        shown.text_font = text->font();
        shown.lines = windowing::wrap_lines(shown.text, text->font(), text->width());
    }
    shown.allowed_actions = x_window::atom_names(box, "_NET_WM_ALLOWED_ACTIONS");
    const QByteArray motif = x_window::property(box, "_MOTIF_WM_HINTS");
    for (qsizetype at = 0; at + 4 <= motif.size(); at += 4) {
        quint32 value = 0;
        std::memcpy(&value, motif.constData() + at, 4);
        shown.motif_hints.append(value);
    }
    box->button(QMessageBox::Ok)->click();
    return shown;
}

void check_centred(const QRect& frame)
{
    const QSize screen = x_window::screen_size();
    QVERIFY2(frame.isValid(), "the window manager never framed the box");
    const QPointF centre = QRectF(frame).center();
    const QString where = described(frame);
    QVERIFY2(std::abs(centre.x() - screen.width() / 2.0) <= 2, qPrintable(where));
    QVERIFY2(std::abs(centre.y() - screen.height() / 2.0) <= 2, qPrintable(where));
}

void check_placement(const ShownBox& box)
{
    check_centred(box.frame);
    if (QTest::currentTestFailed())
        return;
    const QSize screen = x_window::screen_size();
    const QString where = described(box.frame);
    const int caption = whole_caption_width(box.title);
    QVERIFY2(box.frame.width() >= caption, qPrintable(QStringLiteral("%1 needs %2: %3").arg(box.title).arg(caption).arg(where)));
    QVERIFY2(box.text_width > 0 && box.text_width <= screen.width() / 2, qPrintable(QString::number(box.text_width)));

    // The box asks for a close button alone (Motif hints: no minimise or
    // maximise function or decoration), and nothing to maximise is offered.
    // Openbox 3.6 keeps its minimise button whatever a dialog asks.
    const QByteArray actions = box.allowed_actions.join(' ');
    QVERIFY2(box.allowed_actions.contains("_NET_WM_ACTION_CLOSE"), actions.constData());
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        QVERIFY2(!box.allowed_actions.contains(action), actions.constData());
    QCOMPARE(box.motif_hints.size(), 5);
    constexpr quint32 functions = 1, decorations = 2;                   // flags
    constexpr quint32 minimize_function = 8, maximize_function = 16;    // functions
    constexpr quint32 minimize_decoration = 32, maximize_decoration = 64;  // decorations
    QCOMPARE(box.motif_hints[0] & (functions | decorations), functions | decorations);
    QCOMPARE(box.motif_hints[1] & (1 | minimize_function | maximize_function), 0u);  // 1: all
    QCOMPARE(box.motif_hints[2] & (1 | minimize_decoration | maximize_decoration), 0u);

    // A line breaks at a blank or, inside a path, after a backslash; inside
    // a name only when the name alone is wider than a line.
    const QFontMetricsF metrics(box.text_font);
    qsizetype at = 0;  // where the next line starts in the text
    for (qsizetype i = 0; i + 1 < box.lines.size(); ++i) {
        QCOMPARE(box.text.mid(at, box.lines[i].size()), box.lines[i]);
        at += box.lines[i].size();
        if (box.text[at] == u' ') {
            ++at;
            continue;
        }
        if (box.text[at - 1] == u'\\')
            continue;
        const qsizetype name_start = box.text.lastIndexOf(QRegularExpression(QStringLiteral("[ \\\\]")), at - 1) + 1;
        qsizetype name_end = box.text.indexOf(QRegularExpression(QStringLiteral("[ \\\\]")), at);
        if (name_end < 0)
            name_end = box.text.size();
        const QString name = box.text.mid(name_start, name_end - name_start);
        QVERIFY2(metrics.horizontalAdvance(name) > box.text_width,
                 qPrintable(QStringLiteral("\"%1\" | \"%2\"").arg(box.lines[i], box.lines[i + 1])));
    }
}

}  // namespace window_manager_test
