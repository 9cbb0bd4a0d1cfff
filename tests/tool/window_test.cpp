// The tool window, driven through Qt (headless on Linux, on Wine's screen
// for Windows); the build to test is named on the command line:
// tool_window_tests frameturn|frameturnb [Qt Test options]. The runs held
// up by a FIFO are POSIX only.

#include "geometry/run/conversion_run.h"
#include "platform/files.h"
#include "tests/support/modals.h"
#include "tests/support/qt_options.h"
#include "tests/support/tool_form.h"
#include "tool/progress_window.h"
#include "windowing/app.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include "tests/support/slow_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using tool::ProgressWindow;

namespace {

const testing_support::ToolBuild* build;
const QString program = QStringLiteral("tool_window_tests");

// Handles the modal dialogs of an action in order. A modal widget that
// comes when no step is left is recorded and closed, so that a test fails
// instead of hanging.
class Modals {
public:
    using Step = std::function<void(QWidget*)>;

    void expect(Step step) { steps_.push_back(std::move(step)); }

    // Runs `action`, meeting its modal dialogs with the steps expected.
    void during(const std::function<void()>& action)
    {
        testing_support::answering_modals(action, [this](QWidget* modal) { answer(modal); });
    }

    // Whether a run's progress window was met since the last problems().
    bool progress_seen() const { return progress_seen_; }

    // What remains wrong once the action is over.
    QString problems()
    {
        progress_seen_ = false;
        QString found = unexpected_;
        if (!steps_.empty())
            found += QStringLiteral(" %1 dialog(s) never shown").arg(steps_.size());
        steps_.clear();
        unexpected_.clear();
        return found;
    }

private:
    void answer(QWidget* widget)
    {
        // No question to answer: it goes when the run ends.
        if (qobject_cast<ProgressWindow*>(widget)) {
            progress_seen_ = true;
            return;
        }
        if (steps_.empty()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            unexpected_ += QStringLiteral("unexpected %1 \"%2\";").arg(widget->objectName(), box ? box->text() : QString());
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
            return;
        }
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        step(widget);
    }

    std::deque<Step> steps_;
    QString unexpected_;
    bool progress_seen_ = false;
};

using Box = testing_support::ShownBox;


// Steps for the file dialogs and message boxes. Each checks which dialog it
// met and closes it.
Modals::Step confirm(const char* dialog_name, const QString& path, QString* proposed = nullptr)
{
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog || dialog->objectName() != QLatin1String(dialog_name)) {
            qWarning("expected %s, met %s", dialog_name, qPrintable(widget->objectName()));
            static_cast<QDialog*>(widget)->reject();
            return;
        }
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        testing_support::type_and_confirm(dialog, path);
    };
}

Modals::Step cancel(QString* proposed = nullptr)
{
    return [=](QWidget* widget) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && proposed)
            *proposed = dialog->selectedFiles().value(0);
        static_cast<QDialog*>(widget)->reject();
    };
}

Modals::Step read_box(Box* shown)
{
    return [=](QWidget* widget) {
        QMessageBox* box = testing_support::read_box(widget, *shown);
        if (!box)
            return;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The home main() gives the test: what Qt's file dialog would have kept in
// it, as in the home of a user of other Qt programs.
QTemporaryDir* home;
const QByteArray planted_settings =
    "[FileDialog]\n"
    "history=file:///planted/history\n"
    "lastVisited=file:///planted/last\n"
    "shortcuts=file:///planted/shortcut\n"
    "viewMode=List\n";

// Every file and folder below the home, relative to it.
QStringList home_contents()
{
    QStringList found;
    QDirIterator entries(home->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        found << QDir(home->path()).relativeFilePath(entries.next());
    found.sort();
    return found;
}

const QByteArray one_bond_table_geometry =
    "water\r\n3\r\n"
    "   8    0.100000    0.200000    0.300000   2   3   0   0   0   0   0     15.9994\r\n"
    "   1    0.800000    0.600000    0.000000   1   0   0   0   0   0   0      1.0080\r\n"
    "   1   -0.800000    0.600000    1.000000   1   0   0   0   0   0   0      1.0080\r\n";

#ifndef _WIN32
// Counts the paint events of a widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};
#endif

// Calls `tick` every 20 ms from the event loop the run keeps going, with the
// progress window when one is shown.
class During : public QObject {
public:
    explicit During(std::function<void(ProgressWindow*)> tick) : tick_(std::move(tick))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* window = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
            tick_(window && window->isVisible() ? window : nullptr);
        });
        timer_.start(20);
    }

private:
    std::function<void(ProgressWindow*)> tick_;
    QTimer timer_;
};

#ifdef _WIN32
// Where POSIX holds a run with a FIFO, Windows holds its reads at a gate in
// the system calls, as a slow medium would (ten seconds at most).
std::atomic<bool> reads_held{false};

int held_read(platform::NativeHandle handle, void* buffer, std::size_t size, std::size_t& done)
{
    QElapsedTimer waited;
    waited.start();
    while (reads_held && waited.elapsed() < 10000)
        QThread::msleep(5);
    return platform::real_system_calls().read(handle, buffer, size, done);
}
#else
// A click as the window system delivers it: to the window, at the control.
void click_through_window(QWidget* control)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}
#endif

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void keeps_no_settings();
    void controls_data();
    void controls();
    void tab_reaches_the_checked_axis_only();
    void exactly_one_axis();
    void enter_clicks_a_focused_button();
    void choose_file();
    void save_file_cancelled();
    void run_data();
    void run();
    void run_shows_the_wait_cursor();
    void errors_data();
    void errors();
#ifdef _WIN32
    void cancel_a_held_run();
#else
    void native_names_keep_their_backslashes();
    void long_run_shows_progress_and_keeps_painting();
    void cancel_a_long_run_data();
    void cancel_a_long_run();
#endif

private:
    // Clicks "Save file", answers the save dialog with `output` and the
    // dialog that follows, if any, with `then`.
    void save(const QString& output, Modals::Step then = {}, QString* proposed = nullptr);
    void click(QAbstractButton* button);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<tool::TForm1> form_;
    Modals modals_;
};

void WindowTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    form_ = build->make_form(nullptr);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void WindowTest::cleanup()
{
    const QString problems = modals_.problems();
    platform::system_calls() = platform::real_system_calls();
    form_ = {};
    dir_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void WindowTest::save(const QString& output, Modals::Step then, QString* proposed)
{
    modals_.expect(confirm("SaveDialog1", output, proposed));
    if (then)
        modals_.expect(std::move(then));
    click(form_->Button2);
}

// Clicks a button whose action may show modal dialogs.
void WindowTest::click(QAbstractButton* button)
{
    modals_.during([button] { QTest::mouseClick(button, Qt::LeftButton); });
}

// The first test: main() started the application with Qt's own options,
// which must change nothing, also for the first window shown.
void WindowTest::window()
{
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowHandle()->title(), QStringLiteral("Form1"));
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(QApplication::style()->name() != QLatin1String("windows"));
    // The outer size holds the frame, whatever the platform makes of it.
    QCOMPARE(form_->frameGeometry(), build->designed_frame);
    QCOMPARE(form_->findChild<QCheckBox*>() != nullptr, !build->traits.bond_table_only);
    QCOMPARE(form_->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form_->font().pixelSize(), 11);
    QCOMPARE(form_->backgroundRole(), QPalette::Button);
    QCOMPARE(form_->OpenDialog1.name(), QStringLiteral("OpenDialog1"));
    QCOMPARE(form_->SaveDialog1.name(), QStringLiteral("SaveDialog1"));
    QCOMPARE(form_->OpenDialog1.accept_mode(), QFileDialog::AcceptOpen);
    QCOMPARE(form_->SaveDialog1.accept_mode(), QFileDialog::AcceptSave);
}

void WindowTest::keeps_no_settings()
{
#ifdef _WIN32
    QSKIP("On Windows the programs show the system's file dialogs, never Qt's, whose history would go to the registry");
#endif
    QStringList history;
    QList<QUrl> sidebar;
    QFileDialog::ViewMode view = QFileDialog::List;
    modals_.expect([&](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        history = dialog->history();
        sidebar = dialog->sidebarUrls();
        view = dialog->viewMode();
        dialog->reject();
    });
    click(form_->Button1);
    modals_.expect(confirm("SaveDialog1", dir_->filePath("out.geom")));
    form_->Edit2->setText(dir_->filePath("missing.geom"));
    Box error;
    modals_.expect(read_box(&error));
    click(form_->Button2);
    QCOMPARE(error.text, QStringLiteral("File not found."));
    form_ = {};  // Qt's file dialog would write its settings now

    QVERIFY(!history.join(' ').contains("planted"));
    QVERIFY(!sidebar.contains(QUrl("file:///planted/shortcut")));
    QCOMPARE(view, QFileDialog::Detail);
    QCOMPARE(home_contents(), QStringList({".config", ".config/QtProject.conf"}));
    QCOMPARE(read(home->filePath(".config/QtProject.conf")), planted_settings);

}

void WindowTest::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    // name                             kind            left top width height    text           checked
    QTest::newRow("Edit1")        << "QLineEdit"    << QRect(16, 16, 41, 21)   << "0"          << false;
    QTest::newRow("RadioButton1") << "tool::TRadioButton" << QRect(96, 16, 65, 17)   << "Rot X"      << true;
    QTest::newRow("RadioButton2") << "tool::TRadioButton" << QRect(200, 16, 65, 17)  << "Rot Y"      << false;
    QTest::newRow("RadioButton3") << "tool::TRadioButton" << QRect(288, 16, 113, 17) << "Rot Z"      << false;
    QTest::newRow("Edit2")        << "QLineEdit"    << QRect(16, 56, 121, 21)  << ""           << false;
    QTest::newRow("Button1")      << "QPushButton"  << QRect(176, 56, 75, 25)  << "Choose file" << false;
    QTest::newRow("Button2")      << "QPushButton"  << QRect(176, 96, 75, 25)  << "Save file"  << false;
    if (!build->traits.bond_table_only)
        QTest::newRow("CheckBox1") << "tool::TCheckBox" << QRect(280, 64, 97, 17)  << "Bond Table" << false;
}

void WindowTest::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, checked);
    auto* control = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), kind);
    QCOMPARE(control->parentWidget(), form_.get());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->property("text").toString(), text);
    QCOMPARE(control->property("checked").toBool(), checked);
    QCOMPARE(control->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(control->font().pixelSize(), 11);
}

void WindowTest::tab_reaches_the_checked_axis_only()
{
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const auto chain = [this] {
        form_->Edit1->setFocus();
        QStringList names{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
            if (names.back() == names.front())
                break;
        }
        return names.join(' ');
    };
    const QString tail = build->traits.bond_table_only ? "Edit2 Button1 Button2 Edit1" : "Edit2 Button1 Button2 CheckBox1 Edit1";
    QCOMPARE(chain(), "Edit1 RadioButton1 " + tail);
    form_->RadioButton3->click();
    QCOMPARE(chain(), "Edit1 RadioButton3 " + tail);
}

void WindowTest::exactly_one_axis()
{
    const auto checked = [this] {
        QString axes;
        for (QRadioButton* button : {form_->RadioButton1, form_->RadioButton2, form_->RadioButton3})
            axes += button->isChecked() ? '1' : '0';
        return axes;
    };
    QCOMPARE(checked(), QStringLiteral("100"));
    QTest::mouseClick(form_->RadioButton2, Qt::LeftButton);
    QCOMPARE(checked(), QStringLiteral("010"));
    QTest::mouseClick(form_->RadioButton2, Qt::LeftButton);  // cannot be cleared
    QCOMPARE(checked(), QStringLiteral("010"));
    QTest::mouseClick(form_->RadioButton3, Qt::LeftButton);
    QCOMPARE(checked(), QStringLiteral("001"));
    QTest::keyClick(form_->RadioButton3, Qt::Key_Left);  // arrows move the choice
    QCOMPARE(checked(), QStringLiteral("010"));
}

// As Space does; the window has no default button, so Enter elsewhere
// clicks nothing.
void WindowTest::enter_clicks_a_focused_button()
{
    const auto press = [this](QWidget* control, Qt::Key key) {
        QApplication::setActiveWindow(form_.get());  // again after each dialog
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        control->setFocus();
        QCOMPARE(QApplication::focusWidget(), control);
        modals_.during([control, key] { QTest::keyClick(control, key); });
        const QString problems = modals_.problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    };
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        modals_.expect([](QWidget* widget) {
            QCOMPARE(widget->objectName(), QStringLiteral("OpenDialog1"));
            static_cast<QDialog*>(widget)->reject();
        });
        press(form_->Button1, key);
        modals_.expect([](QWidget* widget) {
            QCOMPARE(widget->objectName(), QStringLiteral("SaveDialog1"));
            static_cast<QDialog*>(widget)->reject();
        });
        press(form_->Button2, key);
    }
    for (QWidget* control : {static_cast<QWidget*>(form_->Edit1), static_cast<QWidget*>(form_->Edit2),
                             static_cast<QWidget*>(form_->RadioButton1)})
        press(control, Qt::Key_Return);  // an unexpected dialog would be a problem
}

void WindowTest::choose_file()
{
    const QString existing = dir_->filePath("in.geom");
    write(existing, one_bond_table_geometry);
    QTest::keyClicks(form_->Edit2, "typed by hand");

    // A name typed into a cancelled dialog is not proposed the next time.
    modals_.expect([](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog && testing_support::type_name(dialog, "typed, then cancelled.geom"));
        dialog->reject();
    });
    click(form_->Button1);
    QString proposed;
    modals_.expect(cancel(&proposed));
    click(form_->Button1);
    QCOMPARE(proposed, QDir::currentPath());  // its folder, and no name
    QCOMPARE(form_->Edit2->text(), QStringLiteral("typed by hand"));

    modals_.expect(confirm("OpenDialog1", existing));
    click(form_->Button1);
    QCOMPARE(form_->Edit2->text(), existing);

    // A name that does not exist is accepted, relative to the dialog's folder.
    modals_.expect(confirm("OpenDialog1", "missing.geom", &proposed));
    click(form_->Button1);
    QCOMPARE(proposed, existing);
    QCOMPARE(form_->Edit2->text(), dir_->filePath("missing.geom"));

    modals_.expect(cancel(&proposed));
    click(form_->Button1);
    QCOMPARE(proposed, dir_->filePath("missing.geom"));
    QCOMPARE(form_->Edit2->text(), dir_->filePath("missing.geom"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"in.geom"});
}

void WindowTest::save_file_cancelled()
{
    form_->Edit2->setText(dir_->filePath("missing.geom"));
    form_->Edit1->setText("not even a number");
    modals_.expect(cancel());
    click(form_->Button2);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{});
}

void WindowTest::run_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("choose");  // through "Choose file", else typed
    QTest::addColumn<QString>("angle");
    QTest::addColumn<int>("axis");  // 1, 2, 3: the radio button checked
    QTest::addColumn<bool>("bond_table_box");
    QTest::addColumn<int>("count");

    const QByteArray two = one_bond_table_geometry + one_bond_table_geometry;
    QTest::newRow("chosen, X, plain") << one_bond_table_geometry << true << "90" << 1 << false << 1;
    QTest::newRow("typed, Y, plain") << one_bond_table_geometry << false << "30" << 2 << false << 1;
    QTest::newRow("typed, Z, bond table") << two << false << "-45.5" << 3 << true << 2;
    QTest::newRow("empty input path") << QByteArray() << false << "10" << 1 << false << 0;
}

void WindowTest::run()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, choose);
    QFETCH(QString, angle);
    QFETCH(int, axis);
    QFETCH(bool, bond_table_box);
    QFETCH(int, count);

    const QString input_path = input.isEmpty() ? QString() : dir_->filePath("in.geom");
    if (!input_path.isEmpty())
        write(input_path, input);
    const QString output = dir_->filePath("out.geom");
    write(output, "an old file, replaced without a question");

    if (choose) {
        modals_.expect(confirm("OpenDialog1", input_path));
        click(form_->Button1);
    } else {
        QTest::keyClicks(form_->Edit2, input_path);
    }
    form_->Edit1->clear();
    QTest::keyClicks(form_->Edit1, angle);
    QRadioButton* axes[] = {form_->RadioButton1, form_->RadioButton2, form_->RadioButton3};
    QTest::mouseClick(axes[axis - 1], Qt::LeftButton);
    if (bond_table_box && !build->traits.bond_table_only)
        QTest::mouseClick(form_->CheckBox1, Qt::LeftButton);

    Box message;
    save(output, build->traits.reports_count ? read_box(&message) : Modals::Step());
    const bool progress_shown = modals_.progress_seen();
    const QString problems = modals_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(!progress_shown);  // a short run has none

    if (build->traits.reports_count) {
        QCOMPARE(message.title, program);
        QCOMPARE(message.text, QString::number(count) + " geometries.");
        QCOMPARE(message.icon, QMessageBox::NoIcon);
    }

    // The window must have handed the run exactly these inputs.
    geometry::RunInputs expected;
    expected.input_path = QFile::encodeName(input_path).toStdString();
    expected.output.path = QFile::encodeName(dir_->filePath("expected.geom")).toStdString();
    expected.angle_text = angle.toStdString();
    expected.axis = geometry::Axis(axis - 1);
    expected.layout = bond_table_box || build->traits.bond_table_only ? geometry::AtomLayout::bond_table : geometry::AtomLayout::plain;
    expected.decimal_symbol = windowing::Application::decimal_symbol();
    QCOMPARE(geometry::run(expected).geometries, count);
    QCOMPARE(read(output), read(dir_->filePath("expected.geom")));
    if (input.isEmpty())
        QCOMPARE(read(output), QByteArray("\r\n0\r\n"));  // no standard input
}

void WindowTest::run_shows_the_wait_cursor()
{
    const QString input = dir_->filePath("in.geom");
    write(input, one_bond_table_geometry);
    form_->Edit2->setText(input);

    static Qt::CursorShape during_run;
    during_run = Qt::ArrowCursor;
    platform::system_calls().read = [](platform::NativeHandle handle, void* buffer, std::size_t size,
                                       std::size_t& done) {
        if (const QCursor* cursor = QApplication::overrideCursor())
            during_run = cursor->shape();
        return platform::real_system_calls().read(handle, buffer, size, done);
    };
    Box message;
    save(dir_->filePath("out.geom"), build->traits.reports_count ? read_box(&message) : Modals::Step());
    QCOMPARE(during_run, Qt::WaitCursor);
    QVERIFY(!message.wait_cursor);
}

void WindowTest::errors_data()
{
    QTest::addColumn<bool>("input_exists");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("output_created");
    QTest::newRow("missing input") << false << "0" << "File not found." << false;
    QTest::newRow("bad angle") << true << "abc" << "'abc' is not a valid floating point value." << true;
#ifdef _WIN32
    // Not read as 90: nothing of the window reaches the run through a look-alike.
    QTest::newRow("angle the code page lacks") << true << QString::fromUtf8("9\uff10")
                                               << "Cannot use 9? in code page 1252." << false;
#endif
}

void WindowTest::errors()
{
    QFETCH(bool, input_exists);
    QFETCH(QString, angle);
    QFETCH(QString, shown);
    QFETCH(bool, output_created);

    const QString input = dir_->filePath("in.geom");
    if (input_exists)
        write(input, one_bond_table_geometry);
    form_->Edit2->setText(input);
    form_->Edit1->setText(angle);
    form_->RadioButton3->click();
    const QString output = dir_->filePath("out.geom");

    Box error;
    save(output, read_box(&error));
    const QString problems = modals_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QCOMPARE(error.title, program);
    QCOMPARE(error.text, shown);
    QCOMPARE(error.icon, QMessageBox::Critical);
    QVERIFY(!error.wait_cursor);
    QCOMPARE(QFile::exists(output), output_created);

    // The window keeps its state and works again once the input is right.
    QCOMPARE(form_->Edit1->text(), angle);
    QCOMPARE(form_->Edit2->text(), input);
    QVERIFY(form_->RadioButton3->isChecked());
    write(input, one_bond_table_geometry);
    form_->Edit1->setText("90");
    Box message;
    QString proposed;
    save(output, build->traits.reports_count ? read_box(&message) : Modals::Step(), &proposed);
    QCOMPARE(proposed, output);
    if (build->traits.reports_count)
        QCOMPARE(message.text, QStringLiteral("1 geometries."));
    QVERIFY(read(output).startsWith("water\r\n3\r\n"));
}

#ifdef _WIN32
void WindowTest::cancel_a_held_run()
{
    const QString input = dir_->filePath("in.geom");
    write(input, one_bond_table_geometry.repeated(20));
    form_->Edit2->setText(input);
    const QString output = dir_->filePath("out.geom");
    write(output, "an old file, replaced without a question");
    reads_held = true;
    platform::system_calls().read = held_read;

    bool cancelled = false;
    QString amount;
    During during([&](ProgressWindow* window) {
        if (!window || cancelled)
            return;
        cancelled = true;
        amount = window->amount->text();
        QTest::mouseClick(window->cancel_button, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QVERIFY(!window->cancel_button->isEnabled());
        reads_held = false;  // the run stops at its next block
    });
    save(output);  // and no message after it
    reads_held = false;
    const QString problems = modals_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(cancelled);
    QVERIFY2(amount.endsWith(" read"), qPrintable(amount));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"in.geom"});  // the output removed
}
#else
// A full path names exactly what it says: a backslash is part of a name
// there, typed or chosen, never a folder separator.
void WindowTest::native_names_keep_their_backslashes()
{
    QVERIFY(QDir(dir_->path()).mkdir("res"));
    write(dir_->filePath("res/1.geom"), "not to be overwritten");
    const QString input = dir_->filePath("a\\b.geom");
    write(input, one_bond_table_geometry);
    QTest::keyClicks(form_->Edit2, input);

    const QString output = dir_->filePath("res\\1.geom");
    Box message;
    save(output, build->traits.reports_count ? read_box(&message) : Modals::Step());
    const QString problems = modals_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    if (build->traits.reports_count)
        QCOMPARE(message.text, QStringLiteral("1 geometries."));
    QCOMPARE(read(dir_->filePath("res/1.geom")), QByteArray("not to be overwritten"));
    QVERIFY(read(output).startsWith("water\r\n3\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList({"a\\b.geom", "res\\1.geom"}));
}

void WindowTest::long_run_shows_progress_and_keeps_painting()
{
    QByteArray input;
    while (input.size() < 1000000)
        input += one_bond_table_geometry;
    const QString input_path = dir_->filePath("in.geom");
    write(input_path, input);
    form_->Edit2->setText(input_path);
    form_->Edit1->setText("30");
    if (!build->traits.bond_table_only)
        form_->CheckBox1->setChecked(true);
    testing_support::GatedFifo output(QFile::encodeName(dir_->filePath("out.fifo")).toStdString());
    Paints paints(form_.get());

    // Before the progress window: the wait cursor, and the window takes no
    // input. Then the progress window, over a window that still paints.
    QElapsedTimer clock;
    bool waited = false, blocked = false, painted = false;
    qint64 shown_after = -1;
    int bar = -1, paints_before = 0;
    QString amount;
    During during([&](ProgressWindow* window) {
        if (!window) {
            if (!waited && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) {
                waited = true;
                // Neither the click nor the focus it would move reaches a control.
                QWidget* focused = form_->focusWidget();
                click_through_window(form_->Button2);  // no second run
                click_through_window(form_->RadioButton3);
                click_through_window(form_->Edit1);
                QTest::keyClicks(form_->Edit1, "5");
                blocked = !form_->close() && form_->isVisible() && !form_->RadioButton3->isChecked()
                       && form_->Edit1->text() == "30" && form_->focusWidget() == focused;
            }
            return;
        }
        if (shown_after < 0) {
            shown_after = clock.elapsed();
            bar = window->bar->value();
            amount = window->amount->text();
            paints_before = paints.count;
            form_->update();
        } else if (!painted && paints.count > paints_before) {
            painted = true;
            QVERIFY(!QApplication::overrideCursor());
            output.open_gate();
        }
    });

    Box message;
    clock.start();
    save(dir_->filePath("out.fifo"), build->traits.reports_count ? read_box(&message) : Modals::Step());
    const QString problems = modals_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(waited);
    QVERIFY(blocked);
    // Not before half a second (a busy machine can only make it later; the
    // run, held at the FIFO, waits for it however long that is).
    QVERIFY2(shown_after >= 450, qPrintable(QString::number(shown_after)));
    // Held up by the FIFO after some 64 kB of the 1 MB.
    QVERIFY2(bar > 0 && bar < 200, qPrintable(QString::number(bar)));
    QVERIFY2(amount.endsWith(" kB of 1.0 MB read"), qPrintable(amount));
    QVERIFY(painted);
    QVERIFY(!form_->findChild<ProgressWindow*>());
    click_through_window(form_->RadioButton3);  // the same click, now taken
    QVERIFY(form_->RadioButton3->isChecked());
    QCOMPARE(form_->focusWidget(), form_->RadioButton3);
    if (build->traits.reports_count)
        QCOMPARE(message.text, QString::number(input.size() / one_bond_table_geometry.size()) + " geometries.");

    // The same bytes as a run without a window.
    geometry::RunInputs expected;
    expected.input_path = QFile::encodeName(input_path).toStdString();
    expected.output.path = QFile::encodeName(dir_->filePath("expected.geom")).toStdString();
    expected.angle_text = "30";
    expected.layout = geometry::AtomLayout::bond_table;
    geometry::run(expected);
    QCOMPARE(QByteArray::fromStdString(output.received()), read(dir_->filePath("expected.geom")));
}

void WindowTest::cancel_a_long_run_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close button") << "close";
}

void WindowTest::cancel_a_long_run()
{
    QFETCH(QString, how);
    // The input is a FIFO this test writes: the run waits for each part.
    const QString fifo = dir_->filePath("in.fifo");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    std::atomic<int> feed = ::open(QFile::encodeName(fifo).constData(), O_RDWR);
    QVERIFY(feed >= 0);
    const auto close_feed = [&] {
        if (int fd = feed.exchange(-1); fd >= 0)
            ::close(fd);
    };
    testing_support::Failsafe failsafe(close_feed);
    const QByteArray part = one_bond_table_geometry.repeated(20);
    QCOMPARE(::write(feed, part.constData(), std::size_t(part.size())), ssize_t(part.size()));
    const QString output = dir_->filePath("out.geom");
    write(output, "an old file, replaced without a question");
    form_->Edit2->setText(fifo);

    bool cancelled = false;
    QString amount;
    During during([&](ProgressWindow* window) {
        if (!window || cancelled)
            return;
        cancelled = true;
        amount = window->amount->text();
        QCOMPARE(window->bar->maximum(), 0);  // no size: only alive
        // Enter, typed on from the tool window, throws nothing away.
        window->cancel_button->setFocus();
        QTest::keyClick(window->cancel_button, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Enter);
        QVERIFY(window->cancel_button->isEnabled());
        if (how == "Esc")
            QTest::keyClick(window, Qt::Key_Escape);
        else if (how == "close")
            window->windowHandle()->close();  // as the title bar's button does
        else
            QTest::mouseClick(window->cancel_button, Qt::LeftButton);
        QVERIFY(window->isVisible());
        QVERIFY(!window->cancel_button->isEnabled());
        // The run stops at its next block.
        QCOMPARE(::write(feed, part.constData(), std::size_t(part.size())), ssize_t(part.size()));
    });
    save(output);  // and no message after it
    close_feed();
    const QString problems = modals_.problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(cancelled);
    QCOMPARE(amount, QString("%1 kB read").arg(double(part.size()) / 1000.0, 0, 'f', 1));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::System), QStringList{"in.fifo"});

    // The window works as before.
    const QString input = dir_->filePath("in.geom");
    write(input, one_bond_table_geometry);
    form_->Edit2->setText(input);
    Box message;
    save(output, build->traits.reports_count ? read_box(&message) : Modals::Step());
    if (build->traits.reports_count)
        QCOMPARE(message.text, QStringLiteral("1 geometries."));
    QVERIFY(read(output).startsWith("water\r\n3\r\n"));
}
#endif

int main(int argc, char** argv)
{
    build = argc > 1 ? testing_support::tool_build_named(argv[1]) : nullptr;
    if (!build) {
        std::fprintf(stderr, "usage: %s frameturn|frameturnb [Qt Test options]\n", argv[0]);
        return 2;
    }

    // A home of the test's own, holding the settings a user of other Qt
    // programs would have: the program must neither read nor change them.
    QTemporaryDir test_home;
    home = &test_home;
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"}, {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_DATA_HOME", "/.local/share"}, {"XDG_STATE_HOME", "/.local/state"}};
    for (const auto& [variable, folder] : folders)
        qputenv(variable, QFile::encodeName(test_home.path() + folder));
    QDir().mkpath(test_home.filePath(".config"));
    write(test_home.filePath(".config/QtProject.conf"), planted_settings);

    // Started with Qt's own options, which must change nothing.
    testing_support::CommandLineWithQtOptions command_line(argv[0]);
    // Qt's own file dialogs and boxes, which the test drives, also where
    // the programs show the system's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    windowing::Application application(command_line.argc(), command_line.argv());
    platform::forget_standard_input();
    WindowTest test;
    argv[1] = argv[0];  // the rest is for Qt Test
    return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "window_test.moc"
