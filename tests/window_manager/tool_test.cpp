// The tool window under a real window manager (openbox on a virtual screen,
// started by with-openbox): the captions and class the window system
// receives, the frame, a user's resize, the file dialogs' titles and where
// the boxes stand. The build to test is named on the command line:
// tool_window_manager_tests frameturn|frameturnb [Qt Test options].

#include "platform/files.h"
#include "tests/support/modals.h"
#include "tests/support/qt_options.h"
#include "tests/support/slow_fifo.h"
#include "tests/support/tool_form.h"
#include "tests/window_manager/boxes.h"
#include "tests/window_manager/x_window.h"
#include "tool/progress_window.h"
#include "windowing/app.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using testing_support::answering_modals;
using tool::ProgressWindow;
using window_manager_test::check_centred;
using window_manager_test::check_placement;
using window_manager_test::read_and_close;
using window_manager_test::settled_frame;
using window_manager_test::ShownBox;

namespace {

const testing_support::ToolBuild* build;
QByteArray program;  // as the window system knows it

// Answers a file dialog with `path`, or cancels it for an empty one;
// answers a message box by reading it into `shown`.
std::function<void(QWidget*)> answer(const QString& path, QList<ShownBox>* shown = nullptr,
                                     QByteArray* dialog_title = nullptr)
{
    return [=](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            QTRY_VERIFY(x_window::viewable(dialog));
            if (dialog_title)
                *dialog_title = x_window::property(dialog, "_NET_WM_NAME");
            if (path.isEmpty())
                dialog->reject();
            else
                testing_support::type_and_confirm(dialog, path);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && shown) {
            shown->append(read_and_close(box));
        } else {
            qWarning("unexpected modal window %s", qPrintable(modal->objectName()));
            static_cast<QDialog*>(modal)->reject();
        }
    };
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void qtOptionsChangeNothing();
    void captionsAndClass();
    void frameAsDesigned();
    void resizeKeptAfterMove();
    void fileDialogTitles();
    void boxes_data();
    void boxes();
    void boxCentredInANewFrame();
    void progressWindow();

private:
    std::unique_ptr<tool::TForm1> form_;
    QTemporaryDir dir_;
};

void WindowManagerTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run me through with-openbox");
    QTRY_VERIFY(x_window::window_manager_running());
    QVERIFY(dir_.isValid());
}

void WindowManagerTest::init()
{
    form_ = build->make_form(nullptr);
    form_->show();
    QTRY_VERIFY(x_window::viewable(form_.get()) && !x_window::frame_extents(form_.get()).isNull());
}

void WindowManagerTest::cleanup()
{
    form_ = {};
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// main() starts the application with Qt's own options; the first window
// shown (this test's) must look as if there had been none.
void WindowManagerTest::qtOptionsChangeNothing()
{
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(QApplication::style()->name() != QLatin1String("windows"));
    QCOMPARE(form_->windowHandle()->title(), QStringLiteral("Form1"));
    QCOMPARE(x_window::class_names(form_.get()), QList<QByteArray>({program, program}));
    QTRY_COMPARE(x_window::frame_rect(form_.get()), build->designed_frame);
}

void WindowManagerTest::captionsAndClass()
{
    // Qt adds an application display name to _NET_WM_NAME when one is set.
    QCOMPARE(x_window::property(form_.get(), "_NET_WM_NAME"), QByteArray("Form1"));
    QCOMPARE(x_window::property(form_.get(), "WM_NAME"), QByteArray("Form1"));
    QCOMPARE(x_window::class_names(form_.get()), QList<QByteArray>({program, program}));
}

void WindowManagerTest::frameAsDesigned()
{
    QTRY_COMPARE(x_window::frame_rect(form_.get()), build->designed_frame);
    QCOMPARE(form_->frameGeometry(), build->designed_frame);
}

void WindowManagerTest::resizeKeptAfterMove()
{
    QTRY_COMPARE(x_window::frame_rect(form_.get()), build->designed_frame);
    const QSize resized = form_->size() + QSize(90, 60);
    x_window::move_resize_as_user(form_.get(), std::nullopt, resized);
    QTRY_COMPARE(x_window::client_rect(form_.get()).size(), resized);
    QTRY_COMPARE(form_->size(), resized);

    x_window::move_resize_as_user(form_.get(), QPoint(40, 50), std::nullopt);
    QTRY_COMPARE(x_window::frame_rect(form_.get()).topLeft(), QPoint(40, 50));
    QTest::qWait(300);  // room for anything that would undo the resize
    QCOMPARE(x_window::client_rect(form_.get()).size(), resized);
    QCOMPARE(form_->size(), resized);
    QCOMPARE(form_->Button2->geometry(), QRect(176, 96, 75, 25));  // the controls stay put
}

void WindowManagerTest::fileDialogTitles()
{
    QByteArray open_title, save_title;
    answering_modals([&] { QTest::mouseClick(form_->Button1, Qt::LeftButton); }, answer({}, nullptr, &open_title));
    answering_modals([&] { QTest::mouseClick(form_->Button2, Qt::LeftButton); }, answer({}, nullptr, &save_title));
    QCOMPARE(open_title, QByteArray("Open"));
    QCOMPARE(save_title, QByteArray("Save As"));
}

void WindowManagerTest::boxes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("text");

    const QString sample = QStringLiteral(TEST_DATA_DIR "/g2bond-sample.geom");
    if (build->traits.reports_count)
        QTest::newRow("message dialog") << sample << "90" << "12 geometries.";
    QTest::newRow("error box") << "missing.geom" << "90" << "File not found.";
    const QString digits = QString(300, u'7');
    QTest::newRow("error box, one long word")
        << sample << digits + "x" << "'" + digits + "x' is not a valid floating point value.";
}

void WindowManagerTest::boxes()
{
    QFETCH(QString, input);
    QFETCH(QString, angle);
    QFETCH(QString, text);

    form_->Edit2->setText(input.contains(u'/') ? input : dir_.filePath(input));
    form_->Edit1->setText(angle);
    QList<ShownBox> shown;
    answering_modals([&] { QTest::mouseClick(form_->Button2, Qt::LeftButton); },
                     answer(dir_.filePath("out.geom"), &shown));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, text);
    QCOMPARE(shown[0].title, QString::fromLatin1(program));
    QCOMPARE(shown[0].net_wm_name, program);
    check_placement(shown[0]);
}

// A window manager may frame a box anew while it is shown (a theme changed,
// a title bar taken away); the box is then centred inside its new frame.
void WindowManagerTest::boxCentredInANewFrame()
{
    form_->Edit2->setText(dir_.filePath("missing.geom"));
    form_->Edit1->setText("90");
    QRect first, second;
    bool reframed = false;
    answering_modals([&] { QTest::mouseClick(form_->Button2, Qt::LeftButton); }, [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            answer(dir_.filePath("out.geom"))(modal);
            return;
        }
        first = settled_frame(box);
        const int title_bar = x_window::frame_extents(box).top();
        x_window::set_title_bar(box, false);
        reframed = QTest::qWaitFor([&] { return x_window::frame_extents(box).top() < title_bar; });
        second = settled_frame(box);
        box->button(QMessageBox::Ok)->click();
    });
    QVERIFY2(reframed, "the window manager kept the title bar");
    check_centred(first);
    check_centred(second);
    QVERIFY(second.height() < first.height());
}

// A long run: its progress window stands over the tool window, which owns it.
void WindowManagerTest::progressWindow()
{
    QFile sample(QStringLiteral(TEST_DATA_DIR "/g2bond-sample.geom"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray geometries = sample.readAll().repeated(200);  // 1.2 MB
    QFile input(dir_.filePath("in.geom"));
    QVERIFY(input.open(QIODevice::WriteOnly) && input.write(geometries) == geometries.size());
    input.close();
    form_->Edit2->setText(input.fileName());
    form_->Edit1->setText("90");
    // The run waits on its output until the progress window has been looked at.
    testing_support::GatedFifo output(QFile::encodeName(dir_.filePath("out.fifo")).toStdString());

    QRect frame;
    QByteArray name, owner;
    answering_modals([&] { QTest::mouseClick(form_->Button2, Qt::LeftButton); }, [&](QWidget* modal) {
        auto* window = qobject_cast<ProgressWindow*>(modal);
        if (!window) {
            answer(dir_.filePath("out.fifo"))(modal);
            return;
        }
        if (frame.isValid())
            return;  // cancelled already: it goes when the run has stopped
        QElapsedTimer clock;
        clock.start();
        for (int still = 0; still < 5 && clock.elapsed() < 5000; QTest::qWait(20)) {
            const QRect now = x_window::viewable(window) && !x_window::frame_extents(window).isNull()
                ? x_window::frame_rect(window) : QRect();
            still = now.isValid() && now == frame ? still + 1 : 0;
            frame = now;
        }
        name = x_window::property(window, "_NET_WM_NAME");
        owner = x_window::property(window, "WM_TRANSIENT_FOR");
        if (const QString folder = qEnvironmentVariable("SCREENSHOT_FOLDER"); !folder.isEmpty()) {
            const QSize screen = x_window::screen_size();
            window->screen()->grabWindow(0).save(QStringLiteral("%1/%2-%3x%4-progress.png")
                                                     .arg(folder, QString::fromLatin1(program))
                                                     .arg(screen.width()).arg(screen.height()));
        }
        window->cancel_button->click();
        output.open_gate();
    });

    QVERIFY2(frame.isValid(), "the window manager never framed the progress window");
    const QRect tool = x_window::frame_rect(form_.get());
    QVERIFY2(tool.contains(frame.center()), qPrintable(QStringLiteral("progress %1,%2 %3x%4 over %5,%6 %7x%8")
                                                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                                            .arg(tool.x()).arg(tool.y()).arg(tool.width()).arg(tool.height())));
    QVERIFY(frame.width() >= 182);  // room for the whole caption
    QCOMPARE(name, program);
    const auto tool_id = static_cast<quint32>(form_->winId());
    QCOMPARE(owner, QByteArray(reinterpret_cast<const char*>(&tool_id), sizeof tool_id));
}

int main(int argc, char** argv)
{
    build = argc > 1 ? testing_support::tool_build_named(argv[1]) : nullptr;
    if (!build) {
        std::fprintf(stderr, "usage: %s frameturn|frameturnb [Qt Test options]\n", argv[0]);
        return 2;
    }
    program = build->program;
    // Started as the program with Qt's own options, which must change nothing.
    testing_support::CommandLineWithQtOptions command_line("/usr/bin/" + program.toStdString());
    windowing::Application application(command_line.argc(), command_line.argv());
    platform::forget_standard_input();
    WindowManagerTest test;
    argv[1] = argv[0];  // the rest is for Qt Test
    return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "tool_test.moc"
