#include "tool/Unit1.h"

#include "geometry/conversion_run.h"
#include "platform/app.h"
#include "tool/background_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#ifdef FRAMETURNB
#include "ui_Unit1b.h"
#else
#include "ui_Unit1.h"
#endif

namespace {

// The design gives the window's outer size, frame included, while Qt sizes
// the client area. The frame is known only once the window is shown, and a
// window manager may report it later still (with a move of the window), so
// the client area is fitted at the show and at every move until the frame
// has been seen. Without a window manager there is no frame and the client
// area is the whole outer size.
class OuterSize : public QObject {
public:
    OuterSize(QWidget* window, QSize outer) : QObject(window), outer_(outer)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Move)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
        window->resize(outer_.shrunkBy(frame));
        if (!frame.isNull())
            window->removeEventFilter(this);
        return false;
    }

private:
    QSize outer_;
};

// As the platform's file dialogs: propose the file confirmed last, in its
// folder, and remember the new one only when the user confirms.
bool execute(QFileDialog* dialog)
{
    const QString last = dialog->property("FileName").toString();
    if (last.isEmpty()) {
        // What was typed before a cancel is not kept.
        dialog->setDirectory(QDir::currentPath());
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clear();
    } else {
        dialog->selectFile(last);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    dialog->setProperty("FileName", dialog->selectedFiles().front());
    return true;
}

QString file_name(const QFileDialog* dialog)
{
    return dialog->property("FileName").toString();
}

// Qt's own dialogs, not the desktop's: they behave the same everywhere and
// tests can drive them.
QFileDialog* file_dialog(QWidget* owner, const char* name, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // A name that does not exist is accepted; the run reports it.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

// Only the checked radio button is reached with Tab; a click still checks
// and focuses any of them, and the arrow keys move between them.
void tab_to_checked_only(QRadioButton* button)
{
    const auto update = [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
    update(button->isChecked());
    QObject::connect(button, &QRadioButton::toggled, button, update);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    Ui::TForm1 design;
    design.setupUi(this);
    Edit1 = design.Edit1;
    RadioButton1 = design.RadioButton1;
    RadioButton2 = design.RadioButton2;
    RadioButton3 = design.RadioButton3;
    Edit2 = design.Edit2;
    Button1 = design.Button1;
    Button2 = design.Button2;
#ifndef FRAMETURNB
    CheckBox1 = design.CheckBox1;
#endif
    OpenDialog1 = file_dialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
    SaveDialog1 = file_dialog(this, "SaveDialog1", QFileDialog::AcceptSave);

    // 11 pixels, as designed: a .ui file stores point sizes only. Where the
    // family is missing, the system's fallback stands in.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);  // the button face colour

    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3})
        tab_to_checked_only(button);

    move(property("Left").toInt(), property("Top").toInt());
    new OuterSize(this, size());

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, platform::guarded([this] { Button2Click(); }));
}

void TForm1::Button1Click()
{
    if (execute(OpenDialog1))
        Edit2->setText(file_name(OpenDialog1));
}

void TForm1::Button2Click()
{
    if (!execute(SaveDialog1))
        return;

    geometry::RunInputs inputs;
    inputs.input_path = QFile::encodeName(Edit2->text()).toStdString();
    inputs.output_path = QFile::encodeName(file_name(SaveDialog1)).toStdString();
    inputs.angle_text = Edit1->text().toLocal8Bit().toStdString();
    inputs.axis = RadioButton2->isChecked() ? geometry::Axis::y
                : RadioButton3->isChecked() ? geometry::Axis::z
                                            : geometry::Axis::x;
    inputs.decimal_symbol = platform::Application::decimal_symbol();
#ifdef FRAMETURNB
    inputs.layout = geometry::AtomLayout::bond_table;
    const geometry::RunOptions options{.counting = geometry::Counting::off};
#else
    inputs.layout = CheckBox1->isChecked() ? geometry::AtomLayout::bond_table : geometry::AtomLayout::plain;
    const geometry::RunOptions options{.counting = geometry::Counting::on};
#endif

    const geometry::RunResult result = run_in_background(this, inputs, options);
    if (result.end == geometry::RunEnd::cancelled)
        return;  // the user stopped it: nothing to report
#ifndef FRAMETURNB
    platform::show_message_dialog(QString::number(result.geometries) + QStringLiteral(" geometries."));
#endif
}
