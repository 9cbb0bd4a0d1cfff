#include "tool/Unit1.h"

#include "geometry/conversion_run.h"
#include "platform/app.h"
#include "tool/background_run.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace tool {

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

// Only the checked radio button is reached with Tab; a click still checks
// and focuses any of them, and the arrow keys move between them.
void tab_to_checked_only(QRadioButton* button)
{
    const auto update = [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
    update(button->isChecked());
    QObject::connect(button, &QRadioButton::toggled, button, update);
}

// The user chooses the layout exactly where the design has the check box.
template <class Design>
constexpr bool has_check_box = requires(Design design) { design.CheckBox1; };

}  // namespace

template <class Build>
TForm1<Build>::TForm1(QWidget* parent)
    : QWidget(parent),
      OpenDialog1(this, "OpenDialog1", QFileDialog::AcceptOpen),
      SaveDialog1(this, "SaveDialog1", QFileDialog::AcceptSave)
{
    static_assert(Build::bond_table_only != has_check_box<typename Build::Design>);
    this->setupUi(this);

    // 11 pixels, as designed: a .ui file stores point sizes only. Where the
    // family is missing, the system's fallback stands in.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);  // the button face colour

    for (QRadioButton* button : {this->RadioButton1, this->RadioButton2, this->RadioButton3})
        tab_to_checked_only(button);
    // Enter clicks a focused push button, as Space does (and as the system's
    // buttons do); outside a dialog none of them becomes the default button.
    for (QPushButton* button : {this->Button1, this->Button2})
        button->setAutoDefault(true);

    move(property("Left").toInt(), property("Top").toInt());
    new OuterSize(this, size());

    connect(this->Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(this->Button2, &QPushButton::clicked, this, platform::guarded([this] { Button2Click(); }));
}

template <class Build>
void TForm1<Build>::Button1Click()
{
    if (OpenDialog1.execute())
        this->Edit2->setText(OpenDialog1.file_name());
}

template <class Build>
void TForm1<Build>::Button2Click()
{
    if (!SaveDialog1.execute())
        return;

    geometry::RunInputs inputs;
    inputs.input_path = QFile::encodeName(this->Edit2->text()).toStdString();
    inputs.output.path = QFile::encodeName(SaveDialog1.file_name()).toStdString();
    inputs.angle_text = this->Edit1->text().toLocal8Bit().toStdString();
    inputs.axis = this->RadioButton2->isChecked() ? geometry::Axis::y
                : this->RadioButton3->isChecked() ? geometry::Axis::z
                                                  : geometry::Axis::x;
    inputs.decimal_symbol = platform::Application::decimal_symbol();
    if constexpr (Build::bond_table_only)
        inputs.layout = geometry::AtomLayout::bond_table;
    else
        inputs.layout = this->CheckBox1->isChecked() ? geometry::AtomLayout::bond_table : geometry::AtomLayout::plain;
    const geometry::RunOptions options{.counting = Build::reports_count ? geometry::Counting::on : geometry::Counting::off};

    const geometry::RunResult result = run_in_background(this, inputs, options);
    if (result.end == geometry::RunEnd::cancelled)
        return;  // the user stopped it: nothing to report
    if constexpr (Build::reports_count)
        platform::show_message_dialog(QString::number(result.geometries) + QStringLiteral(" geometries."));
}

template class TForm1<Frameturn>;
template class TForm1<Frameturnb>;

}  // namespace tool
