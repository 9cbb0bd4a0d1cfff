#pragma once
// The tool window of frameturn and frameturnb, Form1: its controls hold the
// inputs of a conversion run, and "Save file" starts one. The controls are
// those of the build's design (Unit1.ui, Unit1b.ui), made by its factory in
// tool/build.h.

#include "tool/file_dialog.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tool {

// What sets a build apart besides its design.
struct BuildTraits {
    bool bond_table_only;  // no check box: always the bond-table layout
    bool reports_count;    // a run ends with "N geometries."
};

class TForm1 : public QWidget {
public:
    TForm1(BuildTraits traits, QWidget* parent = nullptr);

    FileDialog OpenDialog1;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    FileDialog SaveDialog1;
    QCheckBox* CheckBox1 = nullptr;  // null in frameturnb

    void Button1Click();  // "Choose file"
    void Button2Click();  // "Save file"

    const bool bond_table_only;
    const bool reports_count;

    // Once the design's setupUi has made the controls and they are set
    // above: the behaviour no design holds.
    void set_up();
};

}  // namespace tool
