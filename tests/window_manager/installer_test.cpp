// The installer under a real window manager (openbox on a virtual screen,
// started by with-openbox): the window covers the whole screen, and the
// information messages of an installation stand in the screen's centre with
// their captions whole.

#include "installer/instal.h"

#include "tests/support/drive_table.h"
#include "tests/support/modals.h"
#include "tests/support/qt_options.h"
#include "tests/window_manager/boxes.h"
#include "tests/window_manager/x_window.h"
#include "windowing/app.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>


using installer::TForm1;
using testing_support::answering_modals;
using window_manager_test::check_placement;
using window_manager_test::read_and_close;
using window_manager_test::ShownBox;

class InstallerUnderWindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void coversTheWholeScreen();
    void informationMessages();

private:
    testing_support::DriveTable table_;
    QString source_;
};

// An empty package folder with a long name on the test prefix's c: drive:
// every copy reports its source, a long path without spaces.
void InstallerUnderWindowManagerTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run me through with-openbox");
    QTRY_VERIFY(x_window::window_manager_running());
    source_ = QStringLiteral("package_media_") + QString(186, u'x');
    const QString folder = QString::fromStdString(table_.drive('c').string()) + "/" + source_;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    QApplication::setQuitOnLastWindowClosed(false);
}

// The first window shown: main() started the application with Qt's own
// options, which must change nothing.
void InstallerUnderWindowManagerTest::coversTheWholeScreen()
{
    TForm1 form;
    form.showFullScreen();  // as the program shows it
    const QRect screen(QPoint(0, 0), x_window::screen_size());
    QTRY_VERIFY(x_window::viewable(&form));
    QTRY_COMPARE(x_window::client_rect(&form), screen);
    QCOMPARE(x_window::frame_rect(&form), screen);  // no frame
    QTRY_COMPARE(form.geometry(), screen);
    QCOMPARE(form.Edit1->geometry().center().x(), screen.width() / 2 - 1);
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(x_window::class_names(&form), QList<QByteArray>({"installer", "installer"}));
}

void InstallerUnderWindowManagerTest::informationMessages()
{
    TForm1 form;
    form.showFullScreen();
    QTRY_VERIFY(x_window::viewable(&form));
    form.Edit1->setText(QStringLiteral("c:\\zun95"));

    QList<ShownBox> shown;
    answering_modals([&] { QTest::mouseClick(form.Button2, Qt::LeftButton); }, [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown.append(read_and_close(box));
        else
            static_cast<QDialog*>(modal)->reject();
    });

    QCOMPARE(shown.size(), 11);
    QCOMPARE(shown[0].text, "File not found - c:\\" + source_ + "\\zun95.exe");
    QCOMPARE(shown[10].text, QStringLiteral("9 files were not copied."));
    for (const ShownBox& box : shown) {
        QCOMPARE(box.title, QStringLiteral("Information"));
        QCOMPARE(box.net_wm_name, QByteArray("Information"));
        check_placement(box);
        if (QTest::currentTestFailed())
            qWarning("at \"%s\"", qPrintable(box.text));
    }
}

int main(int argc, char** argv)
{
    testing_support::CommandLineWithQtOptions command_line("/usr/bin/installer");
    windowing::Application application(command_line.argc(), command_line.argv());
    InstallerUnderWindowManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "installer_test.moc"
