// The installer window driven headless: layout, painted pixels, keys and
// buttons, the browse panes, and Install on a temporary drive table.

#include "installer/directory_list_box.h"
#include "installer/drive_combo_box.h"
#include "installer/instal.h"
#include "installer/painting.h"
#include "tests/support/drive_table.h"
#include "tests/support/modals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

using installer::DirectoryListBox;
using installer::DriveComboBox;
using installer::TForm1;

namespace {

using Box = testing_support::ShownBox;

// Runs `action`, answering with OK every message box that comes up meanwhile;
// `while_shown` runs while each box is up.
QList<Box> answering_boxes(const std::function<void()>& action,
                           const std::function<void()>& while_shown = {})
{
    // Boxes are collected in the order they appear, so a test can check their number, their texts
    // and their sequence once the action has returned.
    QList<Box> boxes;
    testing_support::answering_modals(action, [&](QWidget* modal) {
        Box shown;
        // A modal window that read_box does not give back as a message box is neither recorded nor
        // clicked here.
        QMessageBox* box = testing_support::read_box(modal, shown);
        if (!box)
            return;
        boxes.append(shown);
        // The hook runs after the box is recorded and before OK is clicked, so it sees the program
        // while the message is still up. An empty std::function must not be called, hence the
        // test.
        if (while_shown)
            while_shown();
        box->button(QMessageBox::Ok)->click();
    });
    return boxes;
}

// Searches all levels of the tree. The result is null both when the text is missing and when it
// occurs more than once, so tests have to ask for names that are unique in the tree at that
// moment.
QTreeWidgetItem* entry(DirectoryListBox* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
}

// The point is in viewport coordinates, so clicks that use it must be sent to list->viewport() and
// not to the list itself.
QPoint centre_of(DirectoryListBox* list, QTreeWidgetItem* item)
{
    return list->visualItemRect(item).center();
}

// Counts moves and resizes of a window and its controls.
class GeometryEvents : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, including controls
    // nested in the window; eventFilter then picks out those that belong to it.
    explicit GeometryEvents(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window_
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            ++count;
        // Returning false lets the event go on to its receiver, so counting does not disturb the
        // layout being watched.
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

class InstallerWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each test function and each of
    // its data rows. A slot ending in _data fills the table for the test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void startsAsDesigned();
    void layout_data();
    void layout();
    void repaintWithUnchangedScreenMovesNothing();
    void paintedColumns_data();
    void paintedColumns();
    void backgroundFollowsTheScreenSize();
    void closes_data();
    void closes();
    void otherKeysReachTheFocusedControl();
    void browseShowsThePanesOnce();
    void targetFieldFollowsTheList();
    void driveBoxSetsTheListsDrive();
    void driveThatCannotBeOpened();
    void listRowsAndTheOpenFolderInView();
    void installCopiesFromTheCapturedSource();
    void installErrorLeavesTheWindowOpen();

private:
    QString drive(char letter) const { return QString::fromStdString(table_.drive(letter).string()); }

    // One table serves all the tests, so drives, folders and files made by one test are still
    // there for the next. A test that adds something the others must not see has to remove it
    // itself.
    testing_support::DriveTable table_;
    QString original_directory_;
};

// The test prefix with a further drive d:.
void InstallerWindowTest::initTestCase()
{
    original_directory_ = QDir::currentPath();
    table_.add_drive('d');
    QVERIFY(QDir().mkpath(drive('c') + "/src/sub"));
    for (const char* name : {"zun95.exe", "peptide.zip", "fragment.zip", "xyz.zip", "xyplane.xyz",
                             "cetimes.ttf", "cetimebd.ttf", "cetimebi.ttf", "cetimesi.ttf"}) {
        // Each file holds its own name, so a copy can be traced back to the file it was made from.
        QFile file(drive('c') + "/src/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("contents of ") + name);
    }
    // Several tests close the only window. By default Qt would then ask the application to quit,
    // while later tests still need its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

void InstallerWindowTest::init()
{
    // The form takes its source directory from the current directory when it is created, so this
    // has to be in place before a test builds its TForm1.
    QVERIFY(QDir::setCurrent(drive('c') + "/src"));
}

void InstallerWindowTest::cleanup()
{
    QVERIFY(QDir::setCurrent(original_directory_));
    // The test's local form is destroyed by now, so a window found here is one that was left
    // behind, and it would disturb the focus and activation checks of the next test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void InstallerWindowTest::startsAsDesigned()
{
    // The form asks this function for the screen size, which makes the positions independent of
    // the display the test runs on.
    TForm1 form([] { return QSize(1024, 768); });
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.source_directory(), std::string("c:\\src"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\zun95"));
    QCOMPARE(form.Label1->text(), QStringLiteral("Install in the directory"));
    form.show();
    // No widget has the application's focus until the window is active, so the focus check below
    // has to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.Label1->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(form.Label1->font().pixelSize(), 13);
    QVERIFY(form.Label1->font().bold());
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
    QVERIFY(!form.DirectoryListBox1->isVisible());
    QVERIFY(!form.DriveComboBox1->isVisible());

    // The caption in yellow on blue, as painted.
    const QImage caption = form.Label1->grab().toImage();
    QCOMPARE(caption.pixelColor(1, 1), QColor(0, 0, 255));
    // The edges of smoothed letters blend into the blue, so the search asks for just one pixel of
    // pure yellow and stops at the first.
    bool yellow_text = false;
    for (int y = 0; y < caption.height() && !yellow_text; ++y)
        for (int x = 0; x < caption.width() && !yellow_text; ++x)
            yellow_text = caption.pixelColor(x, y) == QColor(255, 255, 0);
    QVERIFY(yellow_text);

    // With the browse panes shown, Tab goes round every control in order.
    form.Button1->click();
    // Six Tabs give seven names: the starting control, the five others and the start again. Each
    // key goes to whichever control has the focus at that moment, so a wrong step shows up in the
    // joined string.
    QStringList chain{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(chain.join(' '), QStringLiteral("Edit1 Button1 DirectoryListBox1 DriveComboBox1 Button2 Button3 Edit1"));
}

void InstallerWindowTest::layout_data()
{
    QTest::addColumn<QSize>("first_screen");
    QTest::addColumn<QSize>("screen");
    // field left, field top, caption top, buttons top, Install, Exit, browse,
    // list left, drive box top
    QTest::addColumn<QList<int>>("expected");

    // The field is 196 wide and centred: (1024 - 196) / 2 = 414. Its top is 10 above the middle,
    // 384 - 10 = 374. Install, Exit, browse and the list then follow in steps of 72 from the
    // field's left edge: 414, 486, 558, 630. The same sums give 302 and 290 for 800 x 600.
    const QList<int> at_1024{414, 374, 339, 415, 414, 486, 558, 630, 472};
    const QList<int> at_800{302, 290, 255, 331, 302, 374, 446, 518, 388};
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(1024, 768) << at_1024;
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(800, 600) << at_800;
    // The last two rows change the screen after the first layout; they expect the same numbers as
    // a direct start, so nothing may be carried over from the earlier size.
    QTest::newRow("1024 x 768, then 800 x 600") << QSize(1024, 768) << QSize(800, 600) << at_800;
    QTest::newRow("800 x 600, then 1024 x 768") << QSize(800, 600) << QSize(1024, 768) << at_1024;
}

void InstallerWindowTest::layout()
{
    QFETCH(QSize, first_screen);
    QFETCH(QSize, screen);
    QFETCH(QList<int>, expected);

    QSize current = first_screen;
    // The size is captured by reference, so assigning to current later is seen by the form as a
    // change of screen.
    TForm1 form([&current] { return current; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    current = screen;
    form.update();
    // update() only schedules a paint, and the layout happens inside it, so the comparison is
    // retried until the new geometry has arrived.
    QTRY_COMPARE(form.geometry(), QRect(QPoint(0, 0), screen));

    const QList<int> got{form.Edit1->x(),   form.Edit1->y(),   form.Label1->y(),
                         form.Button2->y(), form.Button2->x(), form.Button3->x(),
                         form.Button1->x(), form.DirectoryListBox1->x(), form.DriveComboBox1->y()};
    QCOMPARE(got, expected);
    QCOMPARE(form.Edit1->size(), QSize(196, 21));
    QCOMPARE(form.Label1->geometry(), QRect(form.Edit1->x(), form.Edit1->y() - 35, 196, 15));
    for (QPushButton* button : {form.Button1, form.Button2, form.Button3}) {
        QCOMPARE(button->size(), QSize(52, 20));
        QCOMPARE(button->y(), form.Button2->y());
    }
    QCOMPARE(form.DirectoryListBox1->geometry(), QRect(form.DirectoryListBox1->x(), form.Edit1->y(), 117, 78));
    QCOMPARE(form.DriveComboBox1->x(), form.DirectoryListBox1->x());
    QCOMPARE(form.DriveComboBox1->width(), 117);
    QCOMPARE(form.Button2->text(), QStringLiteral("Install"));
    QCOMPARE(form.Button3->text(), QStringLiteral("Exit"));
    QCOMPARE(form.Button1->text(), QStringLiteral("browse"));
}

// The layout runs inside the paint handler: finding everything in place it
// must set nothing, or each paint would ask for the next.
void InstallerWindowTest::repaintWithUnchangedScreenMovesNothing()
{
    QSize screen(1024, 768);
    TForm1 form([&screen] { return screen; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The counter starts only after the window is exposed; otherwise the moves and resizes of the
    // first layout would be counted too.
    GeometryEvents events(&form);
    form.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(events.count, 0);

    // The second half shows that the filter does notice a real layout change, without which a
    // count of 0 above would prove little.
    screen = QSize(800, 600);
    form.repaint();
    QVERIFY(events.count > 0);
}

void InstallerWindowTest::paintedColumns_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("half_height");
    QTest::addColumn<QColor>("colour");

    // The columns keep clear of the controls, which span x = 414 to 609 while the browse panes are
    // hidden; at the centre, 512, the field would cover row 384. 256 and 768 are equally far from
    // the centre and so share half height and colour.
    QTest::newRow("left edge") << 0 << 0 << QColor(0, 0, 128);
    QTest::newRow("one eighth") << 128 << 254 << QColor(64, 0, 64);
    QTest::newRow("one quarter") << 256 << 333 << QColor(128, 0, 0);
    QTest::newRow("three eighths") << 384 << 372 << QColor(64, 0, 64);
    QTest::newRow("right of centre") << 768 << 333 << QColor(128, 0, 0);
}

// Rows cy - l + 1 .. cy + l of the column carry its colour; the rows just
// outside stay navy.
void InstallerWindowTest::paintedColumns()
{
    QFETCH(int, x);
    QFETCH(int, half_height);
    QFETCH(QColor, colour);

    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = form.grab().toImage();
    QCOMPARE(image.size(), QSize(1024, 768));
    const QColor navy(0, 0, 128);
    const int cy = 384;
    // A half height of 0 leaves no coloured row, and the checks below then find navy at 384 and
    // 385. With 254 the colour runs from row 131 to row 638, with navy at 130 and 639.
    if (half_height > 0) {
        QCOMPARE(image.pixelColor(x, cy - half_height + 1), colour);
        QCOMPARE(image.pixelColor(x, cy), colour);
        QCOMPARE(image.pixelColor(x, cy + half_height), colour);
    }
    QCOMPARE(image.pixelColor(x, cy - half_height), navy);
    QCOMPARE(image.pixelColor(x, cy + half_height + 1), navy);
    QCOMPARE(image.pixelColor(x, 0), navy);
}

// The background is made once per size: after each change of screen every
// column is the new size's, none left over from the last one.
void InstallerWindowTest::backgroundFollowsTheScreenSize()
{
    QSize screen(1024, 768);
    TForm1 form([&screen] { return screen; });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QColor navy(0, 0, 128);
    // The sizes shrink, grow and end on an odd width and height, so a background kept from the
    // size before would show up in the comparison.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(801, 601)}) {
        screen = size;
        form.update();
        QTRY_COMPARE(form.geometry(), QRect(QPoint(0, 0), size));
        const QImage image = form.grab().toImage();
        QCOMPARE(image.size(), size);
        // A column's first and last rows in the window, which no control
        // covers, and the rows just outside.
        const int cy = size.height() / 2;
        // Rows outside the window are skipped, because the neighbours of a full-height column can
        // lie beyond the image. For 800 x 600 the centre column has half height 300, and the row
        // below it would be 300 + 301 = 601.
        const auto expect = [&](int x, int y, const QColor& colour) {
            if (y >= 0 && y < size.height())
                QCOMPARE(image.pixelColor(x, y), colour);
        };
        for (int x = 0; x < size.width(); ++x) {
            // The expected values come from installer::column itself, so this test checks how the
            // numbers are painted and not the formula behind them.
            const installer::Column column = installer::column(x, size.width(), size.height());
            if (column.half_height > 0) {
                const QColor colour(column.red, 0, column.blue);
                expect(x, std::max(cy - column.half_height + 1, 0), colour);
                // For the same centre column the last row would be 300 + 300 = 600, one past the
                // image, so it is held to 599.
                expect(x, std::min(cy + column.half_height, size.height() - 1), colour);
            }
            expect(x, cy - column.half_height, navy);
            expect(x, cy + column.half_height + 1, navy);
            // A failing QCOMPARE returns only from the lambda. Without this check the loop would
            // go on and report a failure for every further column.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void InstallerWindowTest::closes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("escape");

    // The first column holds object names, by which the test finds the control in the form.
    QTest::newRow("Esc in the target field") << "Edit1" << true;
    QTest::newRow("Esc on Install") << "Button2" << true;
    QTest::newRow("Esc in the directory list") << "DirectoryListBox1" << true;
    QTest::newRow("Esc in the drive box") << "DriveComboBox1" << true;
    QTest::newRow("Exit clicked") << "Button3" << false;
}

void InstallerWindowTest::closes()
{
    QFETCH(QString, control);
    QFETCH(bool, escape);

    TForm1 form([] { return QSize(800, 600); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The list and the drive box are hidden at first and could not take the focus, so the panes
    // are opened for every row.
    form.Button1->click();
    auto* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    widget->setFocus();
    if (escape)
        QTest::keyClick(widget, Qt::Key_Escape);
    else
        QTest::mouseClick(widget, Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

void InstallerWindowTest::otherKeysReachTheFocusedControl()
{
    TForm1 form([] { return QSize(800, 600); });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // End drops any selection and puts the cursor behind the last character, so the typed text is
    // appended instead of replacing the default path.
    QTest::keyClick(form.Edit1, Qt::Key_End);
    QTest::keyClicks(form.Edit1, "\\a");
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\zun95\\a"));
    QVERIFY(form.isVisible());
}

void InstallerWindowTest::browseShowsThePanesOnce()
{
    TForm1 form([] { return QSize(800, 600); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.DirectoryListBox1->isVisible());
    QVERIFY(form.DriveComboBox1->isVisible());
    // The positions are noted between the two clicks, so that the second click can be shown to
    // leave the panes visible and where they were.
    const QRect list = form.DirectoryListBox1->geometry();
    const QRect box = form.DriveComboBox1->geometry();

    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.DirectoryListBox1->isVisible());
    QVERIFY(form.DriveComboBox1->isVisible());
    QCOMPARE(form.DirectoryListBox1->geometry(), list);
    QCOMPARE(form.DriveComboBox1->geometry(), box);
    // Opening the panes leaves the target alone: the list stands at c:\src, yet the field keeps
    // its default.
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\zun95"));
}

void InstallerWindowTest::targetFieldFollowsTheList()
{
    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    DirectoryListBox* list = form.DirectoryListBox1;
    QCOMPARE(list->directory(), std::string("c:\\src"));

    // A press over the list puts the open folder into the field, whatever
    // entry lies under the mouse.
    form.Edit1->setText("typed");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, entry(list, "c:\\")));
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\src"));
    QCOMPARE(list->directory(), std::string("c:\\src"));

    // A double click opens the entry under the mouse, and the field follows the newly opened
    // folder.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, entry(list, "c:\\")));
    QCOMPARE(list->directory(), std::string("c:\\"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\"));

    // Making an entry current only selects it; the key opens it. Return and the keypad's Enter are
    // tried in turn, and "sub" is looked up only after "src" has been opened.
    list->setCurrentItem(entry(list, "src"));
    QTest::keyClick(list, Qt::Key_Return);
    list->setCurrentItem(entry(list, "sub"));
    QTest::keyClick(list, Qt::Key_Enter);
    QCOMPARE(list->directory(), std::string("c:\\src\\sub"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\src\\sub"));
    // Browsing changes only the list and the field, not the current directory of the process.
    QCOMPARE(QDir::currentPath(), drive('c') + "/src");
}

void InstallerWindowTest::driveBoxSetsTheListsDrive()
{
    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    DirectoryListBox* list = form.DirectoryListBox1;
    DriveComboBox* box = form.DriveComboBox1;
    QCOMPARE(box->drive(), 'c');

    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->drive(), 'd');
    QCOMPARE(list->directory(), std::string("d:\\"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("d:\\"));

    // Back on c:, the process's current directory is there to open.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(list->directory(), std::string("c:\\src"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\src"));

    // The same drive in another case: a click on an entry reloads nothing.
    list->set_directory("C:\\src");
    // The spy is created after set_directory, so only signals caused by the click are counted. The
    // box says 'c' and the list 'C'; a comparison that minded case would take this for a change of
    // drive and reload.
    QSignalSpy changes(list, &DirectoryListBox::changed);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, entry(list, "sub")));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(list->directory(), std::string("C:\\src"));
}

// The drive box still offers a drive whose folder has gone: picking it shows
// the error box and leaves the list and the field; the next click on an
// entry tries again.
void InstallerWindowTest::driveThatCannotBeOpened()
{
    table_.add_drive('f');
    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    // The folder goes only after the form is built and the panes are open, and the link under
    // dosdevices stays behind, which leaves a drive that can be picked but not opened.
    QVERIFY(QDir(drive('f')).removeRecursively());

    // Typing a letter in the combo box picks the entry that starts with it.
    const QList<Box> picked = answering_boxes([&] { QTest::keyClick(form.DriveComboBox1, 'f'); });
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0].icon, QMessageBox::Critical);
    QCOMPARE(picked[0].text, QStringLiteral("Invalid filename."));
    // Box and list now disagree, f: against c:\src, and that is the state from which the next
    // click on an entry tries the drive again.
    QCOMPARE(form.DriveComboBox1->currentText(), QStringLiteral("f:"));
    QCOMPARE(form.DirectoryListBox1->directory(), std::string("c:\\src"));
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\zun95"));

    DirectoryListBox* list = form.DirectoryListBox1;
    const QList<Box> clicked = answering_boxes(
        [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, entry(list, "sub"))); });
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked[0].text, QStringLiteral("Invalid filename."));
    QCOMPARE(list->directory(), std::string("c:\\src"));
    QVERIFY(form.isVisible());
    // The link outlived its folder. The drive table is shared, so it is removed here to keep f:
    // from later tests.
    QVERIFY(QFile::remove(QString::fromStdString((table_.prefix() / "dosdevices/f:").string())));
}

// Rows 16 pixels high, as designed; a deep open folder is scrolled to the
// middle of the list (its parent above it in view too) when the list is first
// shown and whenever another folder is opened.
void InstallerWindowTest::listRowsAndTheOpenFolderInView()
{
    // The list is 78 pixels high and holds fewer than five rows of 16, while the path down to
    // "three" takes six, so the open folder cannot come into view without scrolling. The folders
    // stay on the drive for the tests that follow.
    QVERIFY(QDir().mkpath(drive('c') + "/src/sub/one/two/three/four/five"));
    QVERIFY(QDir::setCurrent(drive('c') + "/src/sub/one/two/three"));
    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    DirectoryListBox* list = form.DirectoryListBox1;
    const auto open_folder_in_view = [list] {
        // QRect::contains asks for the whole row to lie inside the viewport, so a row that is cut
        // off counts as not in view.
        const QRect view = list->viewport()->rect();
        return view.contains(list->visualItemRect(list->currentItem()))
            && view.contains(list->visualItemRect(list->currentItem()->parent()));
    };
    QCOMPARE(list->currentItem()->text(0), QStringLiteral("three"));
    QVERIFY(open_folder_in_view());
    for (QTreeWidgetItem* item : {entry(list, "c:\\"), entry(list, "three"), entry(list, "four")})
        QCOMPARE(list->visualItemRect(item).height(), 16);

    list->setCurrentItem(entry(list, "four"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->currentItem()->text(0), QStringLiteral("four"));
    QVERIFY(open_folder_in_view());
    // A double click: press and release, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, entry(list, "five")));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, entry(list, "five")));
    QCOMPARE(list->directory(), std::string("c:\\src\\sub\\one\\two\\three\\four\\five"));
    QVERIFY(open_folder_in_view());
}

// Browsing elsewhere, moving the process's current directory and repainting
// under the messages all leave the source as captured at creation.
void InstallerWindowTest::installCopiesFromTheCapturedSource()
{
    // The source is captured here, while the current directory is still c:\src; the steps below
    // then change everything it might wrongly be read from again.
    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    QTest::keyClick(form.DriveComboBox1, Qt::Key_Down);
    QCOMPARE(form.Edit1->text(), QStringLiteral("d:\\"));
    QVERIFY(QDir::setCurrent(drive('d')));
    form.Edit1->clear();
    QTest::keyClicks(form.Edit1, "c:\\zun95");

    // The hook runs once for each box, so two messages give two entries. Repainting first makes
    // sure that the paint handler has run before the source is read.
    QList<std::string> sources_under_boxes;
    const QList<Box> boxes = answering_boxes([&] { QTest::mouseClick(form.Button2, Qt::LeftButton); },
                                             [&] {
                                                 form.repaint();
                                                 sources_under_boxes.append(form.source_directory());
                                             });

    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, QStringLiteral("Unzip manually fragment.zip peptide.zip and xyz.zip "
                                           "in the subdirectories of c:\\zun95"));
    QCOMPARE(boxes[1].text, QStringLiteral("Installation finished"));
    for (const Box& box : boxes) {
        QCOMPARE(box.title, QStringLiteral("Information"));
        QCOMPARE(box.icon, QMessageBox::Information);
    }
    QCOMPARE(sources_under_boxes, QList<std::string>({"c:\\src", "c:\\src"}));
    QVERIFY(!form.isVisible());

    // The results are looked up by their real paths under the test prefix, not through the form:
    // one file by its contents, one in a subdirectory of the target and one among the fonts.
    QFile program(drive('c') + "/zun95/zun95.exe");
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), QByteArray("contents of zun95.exe"));
    QVERIFY(QFile::exists(drive('c') + "/zun95/xyz/xyz.zip"));
    QVERIFY(QFile::exists(drive('c') + "/windows/Fonts/cetimesi.ttf"));
}

void InstallerWindowTest::installErrorLeavesTheWindowOpen()
{
    TForm1 form([] { return QSize(1024, 768); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The parent folder c:\missing does not exist, so the target cannot be created inside it.
    form.Edit1->setText("c:\\missing\\zun95");

    const QList<Box> boxes = answering_boxes([&] { QTest::mouseClick(form.Button2, Qt::LeftButton); });
    // A single box means that the error ended the installation before the two information
    // messages. The window and the typed path stay, so the user can correct the path and try
    // again.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].text, QStringLiteral("Invalid filename."));
    QVERIFY(form.isVisible());
    QCOMPARE(form.Edit1->text(), QStringLiteral("c:\\missing\\zun95"));
}

// QTEST_MAIN supplies main, with a QApplication for the widgets. The test class is declared in a
// source file, not a header, so the moc output for it has to be included below.
QTEST_MAIN(InstallerWindowTest)
#include "window_test.moc"
