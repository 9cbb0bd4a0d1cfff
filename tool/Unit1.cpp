#include "tool/Unit1.h"

#include "geometry/run/conversion_run.h"
#include "tool/background_run.h"
#include "windowing/app.h"
#include "windowing/window_frame.h"
#include "windowing/window_text.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tool {

namespace {

// Only the checked radio button is reached with Tab; a click still checks
// and focuses any of them, and the arrow keys move between them.
void tab_to_checked_only(QRadioButton* button)
{
    const auto update = [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
    update(button->isChecked());
    QObject::connect(button, &QRadioButton::toggled, button, update);
}

}  // namespace

TForm1::TForm1(BuildTraits traits, QWidget* parent)
    : QWidget(parent),
      OpenDialog1(this, "OpenDialog1", QFileDialog::AcceptOpen),
      SaveDialog1(this, "SaveDialog1", QFileDialog::AcceptSave),
      bond_table_only(traits.bond_table_only),
      reports_count(traits.reports_count)
{
}

void TForm1::set_up()
{
    // The user chooses the layout exactly where the design has the check box.
    Q_ASSERT(bond_table_only == (CheckBox1 == nullptr));
    setFont(windowing::design_font());
    setBackgroundRole(QPalette::Button);  // the button face colour

    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3})
        tab_to_checked_only(button);
    // Enter clicks a focused push button, as Space does (and as the system's
    // buttons do); outside a dialog none of them becomes the default button.
    for (QPushButton* button : {Button1, Button2})
        button->setAutoDefault(true);

    // The design gives the window's outer size, frame included, while Qt
    // sizes the client area: fitted anew until the frame is known.
    move(property("Left").toInt(), property("Top").toInt());
    new windowing::FrameWatch(this, [this, outer = size()](QMargins frame) { resize(outer.shrunkBy(frame)); });

    connect(Button1, &QPushButton::clicked, this, windowing::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, windowing::guarded([this] { Button2Click(); }));
}

void TForm1::Button1Click()
{
    if (OpenDialog1.execute())
        Edit2->setText(OpenDialog1.file_name());
}

void TForm1::Button2Click()
{
    if (!SaveDialog1.execute())
        return;

    geometry::RunInputs inputs;
    inputs.input_path = windowing::from_window(Edit2->text());
    inputs.output.path = windowing::from_window(SaveDialog1.file_name());
    inputs.angle_text = windowing::from_window(Edit1->text());
    inputs.axis = RadioButton2->isChecked() ? geometry::Axis::y
                : RadioButton3->isChecked() ? geometry::Axis::z
                                            : geometry::Axis::x;
    inputs.decimal_symbol = windowing::Application::decimal_symbol();
    inputs.layout = bond_table_only || CheckBox1->isChecked() ? geometry::AtomLayout::bond_table
                                                              : geometry::AtomLayout::plain;
    const geometry::RunOptions options{.counting = reports_count ? geometry::Counting::on : geometry::Counting::off};

    const geometry::RunResult result = run_in_background(this, inputs, options);
    if (result.end == geometry::RunEnd::cancelled)
        return;  // the user stopped it: nothing to report
    if (reports_count)
        windowing::show_message_dialog(QString::number(result.geometries) + QStringLiteral(" geometries."));
}

}  // namespace tool
